#pragma once

#include <QStringList>

#include "ui/skin_dialog.h"

namespace oberin {

// The application's message box: a title, a text and up to three buttons. Results: 1 for
// "confirm_btn", 0 for "cancel_btn" or "closebtn", 2 for "third_btn".
class CMsgWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    // The results of exec() from "confirm_btn" and "third_btn" (the others give 0).
    static constexpr int kConfirmed = 1;
    static constexpr int kThird = 2;

    explicit CMsgWnd(QWidget* owner);

    // The buttons as the layout defines them (confirm and cancel).
    void prepare(const QString& title, const QString& text);
    // "confirm_btn" shows captions[0]; with fewer than two captions "cancel_btn" is hidden,
    // else it shows captions[1]; with three or more "third_btn" shows captions[2].
    void prepare(const QString& title, const QString& text, const QStringList& captions);
    bool thirdShown() const { return thirdShown_; }
    // For a question whose safe answer is to decline: "cancel_btn" becomes the default button
    // and takes the focus, so that Return declines as Escape does.
    void preferCancel();
    // Shows the check box "option_check" with `text`, ticked or not; exec() leaves it as the
    // user set it.
    void offerOption(const QString& text, bool ticked);
    bool optionChecked() const;

    // Shows a message box modally and returns its result.
    static int ask(QWidget* owner, const QString& title, const QString& text);
    static int ask(QWidget* owner, const QString& title, const QString& text,
                   const QStringList& captions);
    // A one-button notice: `text` under the title "${tips}" with "${confirm}".
    static int notice(QWidget* owner, const QString& text);

private:
    bool thirdShown_ = false;
};

}  // namespace oberin
