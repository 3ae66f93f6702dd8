// Byte layout of the scenario and system blocks.

#include <gtest/gtest.h>

#include "engine/LittleEndian.h"
#include "engine/ScBlock.h"
#include "engine/SysBlock.h"

namespace kelvane {
namespace {

// ScVar takes two bytes per index from offset 0, so index 512 lands at 1024; ReturnTbl entries
// take four bytes, script then step, from 1032 for index 1, so index 16 lands at 1032 + 15 × 4 =
// 1092.
TEST(ScBlockTest, FieldsSitAtTheirOffsets) {
    ScBlock sc;
    sc.SetScVar(0, 0x0101);
    sc.SetScVar(512, -2);
    sc.SetCurScript(-3);
    sc.SetCurStep(-1);
    sc.SetReturnTbl(1, {7, -8});
    sc.SetReturnTbl(16, {9, 10});
    sc.SetReturnDepth(5);
    sc.SetLayerPic(0, 11);
    sc.SetLayerPic(2, 12);
    sc.SetLayerPos(1, 13);
    sc.SetLayerPos(2, 14);
    sc.SetBgmNo(15);
    sc.SetBgmLoop(1);
    sc.SetSeNo(2, 16);
    sc.SetSeLoop(1, 17);
    sc.SetCursorShown(true);
    sc.SetPopupEnabled(true);
    sc.SetScFlag121(true);
    const uint8_t* b = sc.Bytes().data();

    struct Field {
        int offset;
        int size;
        int64_t value;
    };
    const Field fields[] = {
        {0, 2, 0x0101}, {1024, 2, -2}, {1026, 2, -3}, {1028, 4, -1}, {1032, 2, 7},
        {1034, 2, -8},  {1092, 2, 9},  {1094, 2, 10}, {1096, 2, 5},  {1108, 4, 11},
        {1116, 4, 12},  {1120, 4, 13}, {1124, 4, 14}, {1128, 4, 15}, {1132, 1, 1},
        {1140, 4, 16},  {1144, 4, 17}, {1152, 1, 1},  {1153, 1, 1},  {1154, 1, 1},
    };
    for (const Field& f : fields) {
        // Two- and four-byte fields are read as signed little-endian, so values such as −2 compare
        // equal; one-byte fields read unsigned.
        int64_t got = f.size == 1   ? b[f.offset]
                      : f.size == 2 ? LoadLeI16(b + f.offset)
                                    : LoadLeI32(b + f.offset);
        EXPECT_EQ(got, f.value) << "offset " << f.offset;
    }
    EXPECT_EQ(sc.ReturnTbl(1).step, -8);
    EXPECT_EQ(sc.SeNo(2), 16);
}

// ScVar indexes −1, 513 and 40000, ReturnTbl indexes 0 and 17 and the other out-of-range writes
// are all dropped without touching a byte, and out-of-range reads return 0.
TEST(ScBlockTest, OutOfRangeIndexesReadZeroAndDropWrites) {
    ScBlock sc;
    for (int index : {-1, 513, 40000}) sc.SetScVar(index, 99);
    sc.SetReturnTbl(0, {1, 1});
    sc.SetReturnTbl(17, {1, 1});
    sc.SetLayerPic(3, 5);
    sc.SetLayerPos(0, 5);
    sc.SetSeNo(3, 5);
    for (uint8_t byte : sc.Bytes()) ASSERT_EQ(byte, 0);
    EXPECT_EQ(sc.ScVar(-1), 0);
    EXPECT_EQ(sc.ScVar(513), 0);
    EXPECT_EQ(sc.ReturnTbl(17).script, 0);
}

TEST(ScBlockTest, CommentKeepsAtMost24UnitsAndStopsAtZero) {
    ScBlock sc;
    sc.SetComment(u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひ");
    EXPECT_EQ(sc.Comment(), u"あいうえおかきくけこさしすせそたちつてとなにぬね");
    sc.SetComment(std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(sc.Comment(), u"ab");
    EXPECT_EQ(sc.Bytes()[ScBlock::kCommentOffset + 6], 0);  // "cd" not copied
    // Setting a shorter comment clears the rest of the field, so the last unit of the earlier
    // 24-unit comment is gone.
    EXPECT_EQ(LoadLe16(&sc.Bytes()[ScBlock::kCommentOffset + 2 * 23]), 0);
}

// SetDefaults clears the whole block first, so SysVar 5 set just before reads 0 again; only the
// six listed bytes may be nonzero.
TEST(SysBlockTest, DefaultsAreTheOnlyNonZeroBytes) {
    SysBlock sys;
    sys.SetSysVar(5, 1);
    sys.SetDefaults();
    const std::pair<int, uint8_t> expected[] = {{263368, 2},  {263372, 1},   {263376, 100},
                                                {263380, 70}, {263384, 100}, {263388, 7}};
    std::vector<uint8_t> want(SysBlock::kSize, 0);
    for (auto [offset, value] : expected) want[offset] = value;
    EXPECT_EQ(sys.Bytes(), want);
}

TEST(SysBlockTest, VariablesFlagsAndReadMarksShareTheLayout) {
    SysBlock sys;
    // System variables start at index 1, at offset (index − 1) × 2, so index 512 ends at bytes
    // 1022..1023.
    sys.SetSysVar(1, 0x1234);
    sys.SetSysVar(512, -1);
    sys.SetSysVar(0, 7);    // not a system variable
    sys.SetSysVar(513, 7);  // past the table
    EXPECT_EQ(LoadLe16(&sys.Bytes()[0]), 0x1234);
    EXPECT_EQ(LoadLe16(&sys.Bytes()[1022]), 0xFFFF);
    EXPECT_EQ(sys.SysVar(0), 0);

    // The CG seen flag of picture 250 is the high byte of SysVar[387].
    sys.SetCgSeen(250, true);
    // Pictures 199 and 300 fall outside the flagged range and are dropped; byte 773 is (387 − 1) ×
    // 2 + 1.
    sys.SetCgSeen(199, true);
    sys.SetCgSeen(300, true);
    EXPECT_EQ(sys.Bytes()[773], 1);
    EXPECT_EQ(sys.SysVar(387), 0x100);
    EXPECT_FALSE(sys.CgSeen(199));
    EXPECT_FALSE(sys.CgSeen(300));

    // Message 9 of script 2: bit 1 of byte 1223 + 2·16384 + 1.
    sys.SetKidoku(2, 9);
    // The byte is 9 / 8 = 1 past the script's base and the bit is 9 % 8 = 1, giving 0x02; each
    // script owns 16384 bytes, so 131072 messages.
    EXPECT_EQ(sys.Bytes()[33992], 0x02);
    EXPECT_TRUE(sys.Kidoku(2, 9));
    EXPECT_FALSE(sys.Kidoku(2, 8));
    // Script 16, message −1 and message 16384 × 8 are out of range; only the first is read back.
    sys.SetKidoku(16, 0);
    sys.SetKidoku(0, -1);
    sys.SetKidoku(15, 16384 * 8);
    EXPECT_FALSE(sys.Kidoku(16, 0));
}

}  // namespace
}  // namespace kelvane
