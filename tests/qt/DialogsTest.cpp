// The yes/no dialog (TQueryForm) and the error message box.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "QtTestSupport.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QueryDialog.h"

namespace kelvane::qt {
namespace {

// Query() gives the platform's own QueryDialog. The yes/no test below checks that AskYesNo opens
// this same object.
TEST(QtDialogs, QueryDialogLayout) {
    QtPlatform platform;
    QueryDialog& dialog = platform.Query();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("確認"));
    EXPECT_EQ(dialog.minimumSize(), QSize(288, 91));
    EXPECT_EQ(dialog.maximumSize(), QSize(288, 91));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    auto* label = dialog.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(8, 16, 265, 17));
    // Qt::AlignCenter is horizontal and vertical centring combined, and the flags are compared
    // exactly.
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().pixelSize(), 16);
    // The Windows font when installed, else our Japanese stand-in; never a font without kana.
    const QStringList japanese{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                               QStringLiteral("IPAPGothic")};
    EXPECT_TRUE(japanese.contains(QFontInfo(label->font()).family()))
        << QFontInfo(label->font()).family().toStdString();

    const struct {
        const char* name;
        QString text;
        QRect geometry;
    } buttons[] = {
        {"OkButton", QStringLiteral("OK"), QRect(56, 56, 75, 25)},
        {"CancelButton", QStringLiteral("キャンセル"), QRect(160, 56, 75, 25)},
    };
    for (const auto& expected : buttons) {
        SCOPED_TRACE(expected.name);
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(expected.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), expected.text);
        EXPECT_EQ(button->geometry(), expected.geometry);
        // Neither button may be the default push button.
        EXPECT_FALSE(button->isDefault());
    }
}

TEST(QtDialogs, AskYesNoShowsTheQuestionCentredAndReturnsTheAnswer) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> answer;
        bool expected;
    };
    // click looks its button up by object name only when the dialog is open.
    const auto click = [](const char* button) {
        return [button](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)),
                              Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"OK", click("OkButton"), true},
        {"キャンセル", click("CancelButton"), false},
        {"title-bar close", [](QWidget* dialog) { dialog->close(); }, false},
    };
    QtPlatform platform;
    // One platform, and so one QueryDialog, serves every case in turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown_text;
        QPoint shown_at;
        bool modal = false;
        WhenModalOpens([&](QWidget* dialog) {
            shown_text = dialog->findChild<QLabel*>()->text();
            // frameGeometry includes the window frame, so centring is checked on the outer
            // rectangle the user sees.
            shown_at = dialog->frameGeometry().topLeft();
            // modal is set only if the open widget is the platform's own QueryDialog and it is
            // modal.
            modal = dialog == &platform.Query() && dialog->isModal();
            c.answer(dialog);
        });
        // The previous answer must not carry over.
        EXPECT_EQ(platform.GetDialogs().AskYesNo(u"ゲームを終了しますか？"), c.expected);
        EXPECT_EQ(shown_text, QStringLiteral("ゲームを終了しますか？"));
        EXPECT_TRUE(modal);
        // The expected corner is the screen origin plus half the spare space, using integer
        // division. For example, a 1920x1080 screen at (0, 0) and a 300x120 frame give (810, 480).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = platform.Query().frameGeometry().size();
        EXPECT_EQ(shown_at, QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                   screen.y() + (screen.height() - outer.height()) / 2));
    }
}

// A fresh platform for each case makes ErrorShown start false each time.
TEST(QtDialogs, MessageBoxesShowTheTextModallyAndOnlyErrorsAreRemembered) {
    struct Case {
        const char* name;
        // A pointer to a member lets the warning and error cases share one body.
        void (Dialogs::*show)(const std::string&);
        QMessageBox::Icon icon;
        bool error_shown;
    };
    const Case cases[] = {
        {"warning", &Dialogs::ShowWarning, QMessageBox::Warning, false},
        {"error", &Dialogs::ShowError, QMessageBox::Critical, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPlatform platform;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModalOpens([&](QWidget* widget) {
            // qobject_cast returns null for any modal widget that is not a QMessageBox.
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->close();
        });
        (platform.GetDialogs().*c.show)("GRP.IFP を開けません");
        EXPECT_EQ(title, QStringLiteral("Kelvane"));
        EXPECT_EQ(text, QStringLiteral("GRP.IFP を開けません"));
        EXPECT_EQ(icon, c.icon);
        // Only ShowError sets ErrorShown; ShowWarning leaves it false.
        EXPECT_EQ(platform.ErrorShown(), c.error_shown);
    }
}

}  // namespace
}  // namespace kelvane::qt
