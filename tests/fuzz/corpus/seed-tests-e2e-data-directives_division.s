#define Loud 7 / 0
#warning DivideByZero 0
#define Quiet 7 / 0
