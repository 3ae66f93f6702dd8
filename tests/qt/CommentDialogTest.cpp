// The save-comment dialog (TCommentForm) and the slot submenus of the context menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "QtTestSupport.h"
#include "platform/qt/CommentDialog.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/MenuBuilder.h"
#include "platform/qt/QtPlatform.h"

namespace kelvane::qt {
namespace {

// The dialog is built straight under the main window rather than through Dialogs, so its widgets
// can be read without a modal loop. Equal minimum and maximum sizes of 347x73 fix its size.
TEST(QtCommentDialog, Layout) {
    QtPlatform platform;
    CommentDialog made(&platform.Main());
    QDialog* dialog = &made;
    EXPECT_EQ(dialog->objectName(), QStringLiteral("CommentForm"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("セーブコメント"));
    EXPECT_EQ(dialog->minimumSize(), QSize(347, 73));
    EXPECT_EQ(dialog->maximumSize(), QSize(347, 73));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    auto* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("コメント"));
    EXPECT_EQ(label->pos(), QPoint(12, 13));
    // findChild without a name returns the first QLineEdit it meets, so this check, like the label
    // check above, assumes the dialog holds only one of each.
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), QRect(56, 8, 281, 23));
    EXPECT_EQ(edit->font().pixelSize(), 15);
    // QFontInfo reports the family actually resolved rather than the one asked for, so the check
    // passes with any of these three Japanese gothic families. On failure it prints the family
    // that was resolved.
    const QStringList japanese{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                               QStringLiteral("IPAGothic")};
    EXPECT_TRUE(japanese.contains(QFontInfo(edit->font()).family()))
        << QFontInfo(edit->font()).family().toStdString();

    const struct {
        const char* name;
        QString text;
        QRect geometry;
    } buttons[] = {
        {"SaveButton", QStringLiteral("セーブ"), QRect(176, 40, 75, 25)},
        {"CancelButton", QStringLiteral("キャンセル"), QRect(264, 40, 75, 25)},
    };
    // Both buttons go through the same assertions, so SCOPED_TRACE tags each failure with the
    // object name being checked.
    for (const auto& expected : buttons) {
        SCOPED_TRACE(expected.name);
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(expected.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), expected.text);
        EXPECT_EQ(button->geometry(), expected.geometry);
    }
}

// Every case types the same text and then answers differently. Only the save button returns the
// typed text; cancel and a title-bar close both give an empty optional.
TEST(QtCommentDialog, OpensWithTheOldCommentAndReturnsTheTypedText) {
    // click returns a callback that looks its button up by object name only once the dialog is
    // open, not when the case table is built.
    const auto click = [](const char* button) {
        return [button](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)),
                              Qt::LeftButton);
        };
    };
    const struct {
        const char* name;
        std::function<void(QWidget*)> answer;
        std::optional<std::u16string> expected;
    } cases[] = {
        // The old comment is selected when the dialog opens: typing replaces it.
        {"セーブ", click("SaveButton"), u"雨の日"},
        {"キャンセル", click("CancelButton"), std::nullopt},
        {"title-bar close", [](QWidget* dialog) { dialog->close(); }, std::nullopt},
    };
    QtPlatform platform;
    platform.Main().show();
    // One platform and main window serve all three cases. Each run still expects the preset "前の",
    // which shows the text typed in the previous case does not carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString preset;
        // The callback runs while InputComment waits on the open dialog. It records the preset
        // text before the typed commit string replaces the selected preset.
        WhenModalOpens([&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>();
            preset = edit->text();
            // Typed through the input method, as Japanese text arrives.
            QInputMethodEvent typed;
            typed.setCommitString(QStringLiteral("雨の日"));
            QApplication::sendEvent(edit, &typed);
            c.answer(dialog);
        });
        // InputComment gives an optional: the typed text for save, std::nullopt for cancel or
        // close.
        EXPECT_EQ(platform.GetDialogs().InputComment(u"前の"), c.expected);
        EXPECT_EQ(preset, QStringLiteral("前の"));
    }
}

// Of the three top-level items, only the second carries children. Its three children are named
// ItemSave1 to ItemSave3, and the second of them is marked checked.
TEST(QtMenuBuilder, SlotSubmenusCarryTheirItemsStatesAndNames) {
    MenuItem save{"ItemSave", "セーブ"};
    for (int n = 1; n <= 3; ++n) save.children.push_back({"ItemSave" + std::to_string(n), "-"});
    save.children[1].checked = true;
    QMenu menu;
    // The third initializer of the ItemLoad entry is false. The test then finds that action
    // disabled and without any submenu.
    FillMenu(menu, {{"ItemMsgSkip", "ﾒｯｾｰｼﾞｽｷｯﾌﾟ"}, save, {"ItemLoad", "ロード", false}});
    ASSERT_EQ(menu.actions().size(), 3);
    QMenu* submenu = menu.actions()[1]->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("セーブ"));
    EXPECT_EQ(menu.actions()[2]->menu(), nullptr);  // a disabled slot menu has no items
    EXPECT_FALSE(menu.actions()[2]->isEnabled());
    ASSERT_EQ(submenu->actions().size(), 3);
    EXPECT_TRUE(submenu->actions()[1]->isChecked());
    EXPECT_FALSE(submenu->actions()[2]->isChecked());
    // ItemName reads back the engine name an action was built from, here that of the third child.
    EXPECT_EQ(ItemName(*submenu->actions()[2]), "ItemSave3");
}

}  // namespace
}  // namespace kelvane::qt
