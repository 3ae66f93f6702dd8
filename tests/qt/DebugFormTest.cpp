// The debug window on the desktop: its layout, its buttons, and that it cannot be closed.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "QtTestSupport.h"
#include "platform/qt/DebugForm.h"
#include "platform/qt/QtPlatform.h"

namespace kelvane::qt {
namespace {

// The sink is attached first so that button clicks have somewhere to report. It is detached at the
// end, before the sink goes out of scope.
TEST(QtDebugForm, LayoutButtonsAndARefusedClose) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    // Debug() hands back the form without showing it; it appears only after ShowDebugWindow(true)
    // below.
    DebugForm& form = platform.Debug();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DebugWindow"));
    EXPECT_EQ(form.size(), QSize(624, 199));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.isVisible()) << "hidden until the engine shows it";

    const char* labels[] = {"BGM_LABEL", "MOUSE_LABEL", "KEY_LABEL", "TASK_LABEL", "MSGLOG_LABEL"};
    // The labels stack at x 8, one every 16 pixels: y 8, 24, 40, 56, 72. Each shows its own object
    // name until the engine writes to it.
    for (int i = 0; i < 5; ++i) {
        auto* label = form.findChild<QLabel*>(QString::fromLatin1(labels[i]));
        ASSERT_NE(label, nullptr) << labels[i];
        EXPECT_EQ(label->text(), QString::fromLatin1(labels[i]));
        EXPECT_EQ(label->pos(), QPoint(8, 8 + 16 * i));
    }
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->geometry(), QRect(8, 88, 609, 73));
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);

    const struct {
        const char* name;
        const char* text;
        QRect geometry;
        DebugButton button;
    } buttons[] = {
        {"Button1", "CG/SC SET", {360, 8, 75, 25}, DebugButton::Set},
        {"Button2", "CG/SC CLR", {440, 8, 75, 25}, DebugButton::Clear},
        {"Button3", "CG/SC RND", {520, 8, 75, 25}, DebugButton::Random},
        {"Button4", "変数表示", {16, 168, 73, 25}, DebugButton::Variables},
        {"Button5", "ﾒｯｾｰｼﾞﾛｸﾞ", {96, 168, 73, 25}, DebugButton::MessageLog},
    };
    platform.GetWindows().ShowDebugWindow(true);
    for (const auto& b : buttons) {
        auto* button = form.findChild<QPushButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text)) << b.name;
        EXPECT_EQ(button->geometry(), b.geometry) << b.name;
        // Each click should append its DebugButton to the sink. Only the last entry is compared,
        // so earlier clicks do not affect later checks.
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_FALSE(sink.debug_buttons.empty());
        EXPECT_EQ(sink.debug_buttons.back(), b.button) << b.name;
    }

    // SetDebugLabel picks the label by DebugLabel and replaces its text whole, trailing space
    // included.
    platform.GetWindows().SetDebugLabel(DebugLabel::Key, u"RTRN ");
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("KEY_LABEL"))->text(), QStringLiteral("RTRN "));
    // The memo lines are joined with a newline: two lines give "--メッセージログ--\n1::".
    platform.GetWindows().SetDebugMemo({u"--メッセージログ--", u"1::"});
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("--メッセージログ--\n1::"));

    // close() returns false when the close is refused, and the form stays visible. Minimizing
    // still works, since the minimize button hint is set.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    form.showMinimized();
    EXPECT_TRUE(form.isMinimized());
    platform.AttachSink(nullptr);
}

// The window is made when first shown; what the engine wrote before then is in it.
TEST(QtDebugForm, TextWrittenBeforeTheWindowIsMadeShowsInIt) {
    // Text written while the window is hidden must be kept and shown once ShowDebugWindow(true) is
    // called.
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    Windows& windows = platform.GetWindows();
    // Hiding before the first show must not lose the writes that follow.
    windows.ShowDebugWindow(false);
    windows.SetDebugLabel(DebugLabel::Bgm, u"PV:voice/aki001");
    windows.SetDebugMemo({u"1:0 2:0"});
    windows.ShowDebugWindow(true);
    DebugForm& form = platform.Debug();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("BGM_LABEL"))->text(),
              QStringLiteral("PV:voice/aki001"));
    // KEY_LABEL was never written, so it still shows its own name; only the BGM label changed.
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("KEY_LABEL"))->text(),
              QStringLiteral("KEY_LABEL"));
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(),
              QStringLiteral("1:0 2:0"));
    // The click reaches the sink attached before the window was first shown.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button4")), Qt::LeftButton);
    ASSERT_FALSE(sink.debug_buttons.empty()) << "the window reports to the attached engine";
    EXPECT_EQ(sink.debug_buttons.back(), DebugButton::Variables);
    platform.AttachSink(nullptr);
}

}  // namespace
}  // namespace kelvane::qt
