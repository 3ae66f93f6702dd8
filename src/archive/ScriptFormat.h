#pragma once

// The compiled script image (an archive item of kind 21), little-endian:
//   12-byte header (not read by the engine)
//   N (i32), then N bytes of code: N / 8 step records
//   four string blocks, each L (i32) then L bytes when L > 0:
//     1 label names, 2 jump target names, 3 voice file names, 4 message and choice texts
// String blocks are CP932 text, one item per line (CR, LF or CR LF); a zero byte ends the text.

#include <cstdint>

namespace kelvane {

constexpr int kScriptHeaderSize = 12;
constexpr int kStepSize = 8;
constexpr int kScriptTblSteps = 65536;
constexpr int kVoiceTblSize = 10000;

struct TScriptStep {
    uint8_t Code = 0;
    uint8_t Flag = 0;
    int16_t Arg1 = 0;
    int16_t Arg2 = 0;
    int16_t Arg3 = 0;
};

// Opcodes.
enum Opcode : uint8_t {
    OpBg = 0x10,
    OpChara = 0x11,
    OpDisp = 0x20,
    OpBgm = 0x30,
    OpSe = 0x31,
    OpJump = 0x40,
    OpCall = 0x41,
    OpLabel = 0x4E,
    OpReturn = 0x4F,
    OpLet = 0x50,
    OpAdd = 0x51,
    OpSub = 0x52,
    OpMul = 0x53,
    OpDiv = 0x54,
    OpMod = 0x55,
    OpMsg = 0x60,
    OpSelect = 0x68,
    OpIfEq = 0x70,
    OpIfNe = 0x71,
    OpIfLt = 0x72,
    OpIfGt = 0x73,
    OpElse = 0x7E,
    OpEndIf = 0x7F,
    OpWait = 0x80,
    OpSystem = 0x88,
    OpEnd = 0xFF,
};

// Operand flag bits: bit 2k reads operand k+1 through ScVar, bit 2k+1 through SysVar.
enum StepFlag : uint8_t {
    kArg1Var = 0x01,
    kArg1SysVar = 0x02,
    kArg2Var = 0x04,
    kArg2SysVar = 0x08,
    kArg3Var = 0x10,
    kArg3SysVar = 0x20,
};

// OpSystem functions (Arg1).
enum SystemFunction : int16_t {
    kSysTitleMenu = 101,
    kSysCursor = 111,
    kSysFlag121 = 121,
    kSysPopup = 131,
    kSysFloatWindow = 141,
    kSysRandom = 777,
};

}  // namespace kelvane
