#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace mirovex {

// The window shown during long operations: a borderless 500 x 100 window centred on
// the screen with the message in blue, 18 pt, and, when a maximum is given, a
// progress bar along its bottom. One at a time, through the routines below. It never
// takes the focus, and while a message or dialog waits for the operator it steps
// aside (hidden, the hourglass given back) and comes back when that closes.
class WaitWindow : public QWidget {
    Q_OBJECT

public:
    WaitWindow(const QString& message, int maximum);

    QString message() const;
    void setMessage(const QString& message);
    // Null when no maximum was given.
    QProgressBar* progressBar() const { return progress_; }
    // A modal message or dialog is open over it.
    bool isAside() const { return aside_; }

protected:
    bool event(QEvent* event) override;

private:
    QLabel* text_;
    QProgressBar* progress_ = nullptr;
    bool aside_ = false;
};

// Opens the wait window (replacing one already open) with the hourglass cursor and
// lets the screen repaint. A maximum of 0 shows no progress bar.
void MostraAguarde(const QString& mensagem, int maximo = 0);
// Changes the message and repaints.
void AtualizaAguarde(const QString& mensagem);
// Moves the progress bar on by the given steps and repaints.
void AvancaAguarde(int passos = 1);
// Closes and frees the wait window and gives the cursor back. Safe to call when
// none is open.
void FechaAguarde();
// The wait window open now, or null.
WaitWindow* AguardeAberto();

} // namespace mirovex
