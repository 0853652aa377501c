#pragma once
// The byte-code instruction set the editor's interpreter runs. Opcode bytes
// 0..143 are built-in commands with codes below 256 (the command byte is
// the code itself); 248..255 prefix a command code from 256 up.
#include <cstdint>

namespace codegen {

namespace op {
inline constexpr int PUSHZERO = 144;
inline constexpr int PUSHONE = 145;
inline constexpr int CLRSTR = 146;
inline constexpr int CALLEXT = 147;
// 148 is never emitted: it is the fixup kind of label markers and absolute
// references.
inline constexpr int PARMS = 149;
inline constexpr int ENTER = 150;
inline constexpr int RET = 151;
inline constexpr int HALT = 152;
inline constexpr int CALL = 153;
inline constexpr int EXTARGS = 155;
inline constexpr int DROP = 156;
inline constexpr int PUSH = 157;
inline constexpr int PUSHCHAR = 158;
inline constexpr int PUSHINT = 159;
inline constexpr int PUSHLONG = 160;
inline constexpr int PUSHSTR = 161;
inline constexpr int PUSHTEMP = 162;
inline constexpr int PUSHTEMPMAX = 163;
inline constexpr int LDZERO = 164;
inline constexpr int LDONE = 165;
inline constexpr int LDLITBYTE = 166;
inline constexpr int LDLITINT = 167;
inline constexpr int LDLITLONG = 168;
inline constexpr int LDLOC = 169;
inline constexpr int LDLOCADDR = 170;
inline constexpr int LDLOCB = 171;
inline constexpr int LDGLB = 172;
inline constexpr int LDGLBB = 173;
inline constexpr int LDGLBADDR = 174;
inline constexpr int LDCHR = 175;
inline constexpr int STRLEN = 176;
inline constexpr int LDIND = 178;
inline constexpr int STLOC = 179;
inline constexpr int STLOCB = 180;
inline constexpr int STGLB = 181;
inline constexpr int STGLBB = 182;
inline constexpr int STIND = 185;
inline constexpr int LDSTR = 186;
inline constexpr int STSTR = 188;
inline constexpr int STSTRV = 189;
inline constexpr int CATSTR = 190;
inline constexpr int STCHR = 191;
inline constexpr int STCHRV = 192;
inline constexpr int CATCHR = 193;
inline constexpr int SUBSTR = 194;
inline constexpr int REPSTR = 196;
inline constexpr int REPSTRV = 197;
inline constexpr int QRYINT = 198;
inline constexpr int QRYSTR = 199;
inline constexpr int SETINT = 200;
inline constexpr int SETSTR = 201;
inline constexpr int TOGGLE = 202;
inline constexpr int DUP = 203;
inline constexpr int LOOPCMD = 204;
inline constexpr int SWAP = 205;
inline constexpr int JMP = 206;
inline constexpr int JNZ = 207;
inline constexpr int JZ = 208;
inline constexpr int JMPS = 209;
inline constexpr int JNZS = 210;
inline constexpr int JZS = 211;
inline constexpr int MIN = 212;
inline constexpr int MAX = 213;
inline constexpr int INC = 214;
inline constexpr int DEC = 215;
inline constexpr int BOOL = 216;
inline constexpr int ABS = 217;
inline constexpr int BNOT = 218;
inline constexpr int NOT = 219;
inline constexpr int NEG = 220;
inline constexpr int MUL = 221;
inline constexpr int MOD = 222;
inline constexpr int DIV = 223;
inline constexpr int ADD = 224;
inline constexpr int SUB = 225;
inline constexpr int BAND = 226;
inline constexpr int BXOR = 227;
inline constexpr int BOR = 228;
inline constexpr int SHL = 229;
inline constexpr int SHR = 230;
inline constexpr int INDEX = 231;
inline constexpr int LT = 233;
inline constexpr int GT = 234;
inline constexpr int GE = 235;
inline constexpr int LE = 236;
inline constexpr int SLT = 237;
inline constexpr int SGT = 238;
inline constexpr int SLE = 239;
inline constexpr int SGE = 240;
inline constexpr int EQ = 241;
inline constexpr int NE = 242;
inline constexpr int SEQ = 243;
inline constexpr int SNE = 244;
inline constexpr int MENU = 246;
inline constexpr int MENUT = 247;
}  // namespace op

// Fixup kind of label markers and absolute references; no instruction has
// this byte.
inline constexpr int reference_kind = 148;

// A command code c from 256 up is the prefix byte 247 + (c >> 8) followed by
// the low byte; the last prefix, 255, reaches code 2303.
inline constexpr int first_command_prefix = 248;
inline constexpr int largest_one_byte_command = 255;
inline constexpr int largest_command_code = 2303;

}  // namespace codegen
