/*
 * Shows a text file in a read-only modal window. VisualizaArquivo() confirms with the operator
 * when it has a question, optionally lets another file be chosen, loads the text and then runs the
 * dialog. The load comes before exec(), so a file that cannot be opened raises an error without a
 * window appearing.
 */
#include "shell/ui/FileViewer.h"

#include "platform/Error.h"
#include "platform/Fonts.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace mirovex {

namespace {

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The result must be a QString here: that runs the conversion, and hasError() means something
    // only after it. A single invalid sequence makes the whole file be read as Latin-1, such as an
    // "é" stored as the lone byte E9.
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

// Stores the path but reads nothing: the text stays empty until carrega().
TfrmVisualizaArquivo::TfrmVisualizaArquivo(const QString& titulo, const QString& caminho, QWidget* parent)
    : QDialog(parent), caminho_(caminho) {
    setObjectName(QStringLiteral("frmVisualizaArquivo"));
    setWindowTitle(titulo);
    resize(780, 540);

    memArquivo_ = new QPlainTextEdit(this);
    memArquivo_->setObjectName(QStringLiteral("memArquivo"));
    memArquivo_->setReadOnly(true);
    // A fixed-pitch font without line wrapping keeps text laid out in columns aligned.
    memArquivo_->setFont(fonts::fixedPitch(12));
    memArquivo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memArquivo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memArquivo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnOK_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memArquivo_);
    layout->addLayout(buttons);
}

void TfrmVisualizaArquivo::carrega(const QString& caminho) {
    QFile file(caminho);
    // Throws before the path or the text changes, so a failed load leaves the previous content in
    // place.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, file.errorString()));
    caminho_ = caminho;
    memArquivo_->setPlainText(decode(file.readAll()));
}

QString TfrmVisualizaArquivo::texto() const {
    return memArquivo_->toPlainText();
}

FileViewer::FileViewer(MessageService& messages, QWidget* parent) : messages_(messages), parent_(parent) {}

void FileViewer::VisualizaArquivo(const QString& pergunta, const QString& caminho, const QString& titulo,
                                  bool escolhe) {
    // An empty question skips the confirmation; a refusal ends the call before a window is built.
    if (!pergunta.isEmpty() &&
        !messages_.ask(pergunta + QLatin1Char('\r') + QStringLiteral("Caminho do arquivo: ") + caminho))
        return;

    TfrmVisualizaArquivo viewer(titulo, caminho, parent_);
    // The chooser starts in the folder of the given file. An empty answer, as after a cancel,
    // falls back to that file instead of ending the call.
    const QString escolhido =
        escolhe ? chooser_(parent_, titulo, QFileInfo(caminho).absolutePath()) : QString();
    if (!escolhido.isEmpty()) {
        viewer.carrega(escolhido);
    } else {
        viewer.carrega(caminho);
        // The fitter is optional and runs after the load, when the viewer already holds its text.
        // A file picked by the operator keeps the default size.
        if (fitter_)
            fitter_(viewer);
    }
    viewer.exec();
}

QString FileViewer::escolheArquivoTexto(QWidget* parent, const QString& title, const QString& folder) {
    QFileDialog dialog(parent, title, folder, QStringLiteral("Arquivos texto (*.txt)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // A cancelled dialog gives an empty path, which VisualizaArquivo() reads as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace mirovex
