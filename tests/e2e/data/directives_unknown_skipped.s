#if 0
#frobnicate
#endif
