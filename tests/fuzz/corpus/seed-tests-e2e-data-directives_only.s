// Nothing but directives: constants and conditions, no code.
#define Answer 42
#define Letter "A"
#if Letter == 65
#ifdef Answer
#define Twice 84
#else
#error "Answer is defined above"
#endif
#else
#error "a one-letter string defines its character code"
#endif
#ifndef Main
#error "Main is predefined"
#endif
