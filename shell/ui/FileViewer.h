#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace mirovex {

class MessageService;

// The window that shows a text file: a read-only memo in a fixed-pitch font with
// both scroll bars and an "&OK" button; Esc closes it too.
class TfrmVisualizaArquivo : public QDialog {
    Q_OBJECT
public:
    TfrmVisualizaArquivo(const QString& titulo, const QString& caminho, QWidget* parent = nullptr);

    // Loads the file (UTF-8, or Latin-1 when it is not valid UTF-8); a file that
    // cannot be read raises an error.
    void carrega(const QString& caminho);
    QString caminho() const { return caminho_; }
    QString texto() const;

private:
    QString caminho_;
    QPlainTextEdit* memArquivo_ = nullptr;
    QPushButton* btnOK_ = nullptr;
};

// `VisualizaArquivo`: offers a generated text file for viewing.
class FileViewer {
public:
    // Asks for a text file to open, starting in the given folder; empty when the
    // operator gives up.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& folder)>;
    // Sizes the viewer under the main bar.
    using WindowFitter = std::function<void(QWidget& window)>;

    explicit FileViewer(MessageService& messages, QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void setWindowFitter(WindowFitter fitter) { fitter_ = std::move(fitter); }

    // With a question, asks it followed by the path and does nothing on "Não". With
    // escolhe set the operator may pick another file; otherwise (or when he gives
    // up) the given file is shown, sized under the main bar. Modal.
    void VisualizaArquivo(const QString& pergunta, const QString& caminho, const QString& titulo,
                          bool escolhe);

    // The open-file dialog for text files ("Arquivos texto (*.txt)", default ".txt").
    static QString escolheArquivoTexto(QWidget* parent, const QString& title, const QString& folder);

private:
    MessageService& messages_;
    QWidget* parent_;
    FileChooser chooser_ = &FileViewer::escolheArquivoTexto;
    WindowFitter fitter_;
};

} // namespace mirovex
