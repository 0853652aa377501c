proc Main()
#define Local 1
#ifdef Local
#message inside
#endif
end
#ifdef Local
#error "Local belongs to Main"
#endif
