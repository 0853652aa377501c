#if 1
#frobnicate
#endif
