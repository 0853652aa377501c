#ifdef LEVEL
#if LEVEL == 16
#message sixteen
#else
#message "not sixteen"
#endif
#endif
#ifndef LEVEL
#message none
#endif
