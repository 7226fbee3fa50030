#pragma once

#include "platform/fiscalprinter/VirtualPrinterState.h"

#include <QLockFile>

#include <memory>

namespace mirovex::virtualprinter {

// The files behind the virtual printer: its working memory, the fiscal memory of Z
// reductions and the detail memory of closed documents (one line per record), the
// open document's items and lines (one line per command that changed them), the paper
// roll (text as it is printed) and the lock that makes the printer, like a serial
// port, usable by one program at a time.
//
// A command is written all or nothing: its text is appended to each file it touches
// and synced, then the working memory, which records how long each of those files is,
// is replaced whole (written beside, synced, renamed). That replacement is the moment
// the command happens. A failure before it cuts the files back to their recorded
// lengths; a kill before it leaves tails that the next load cuts off. The working
// memory holds no item or line of the open document, so a command costs the same at
// the first item and at the eight-hundredth.
class VirtualPrinterFiles {
public:
    VirtualPrinterFiles(const QString& caminhoMemoria, const QString& caminhoBobina);
    ~VirtualPrinterFiles();

    // Raises when another program (or another printer object) holds the printer.
    void reserva();
    void libera();

    bool existeMemoria() const;
    // The memory as the last command that happened left it (the open document with its
    // items, the fiscal memory); tails of a command that never happened are cut off.
    EstadoImpressora carrega();
    // The command that took `anterior` to `estado`, closing `encerrados` and printing
    // `impressas`, written all or nothing; raises FiscalPrinterError when it was not.
    void registra(const EstadoImpressora& anterior, const EstadoImpressora& estado,
                  const QList<Documento>& encerrados, const QStringList& impressas);
    // Every closed document in the order of their COO.
    QList<Documento> documentos() const;

    QString caminhoBobina() const { return caminhoBobina_; }

    // For tests: the next write to the file whose name ends with `final` (".mf", ".mfd",
    // ".aberto", "bobina.txt" or the memory's own name) stops half-way and fails.
    void simulaFalhaDeGravacao(const QString& final) { falhaEm_ = final; }

private:
    // How long each file is as the working memory knows it.
    struct Comprimentos {
        qint64 fiscal = 0;
        qint64 detalhe = 0;
        qint64 bobina = 0;
        qint64 aberto = 0;
    };

    void acrescenta(const QString& caminho, qint64& comprimento, const QByteArray& conteudo);
    void gravaMemoria(const EstadoImpressora& estado, const Comprimentos& comprimentos);
    void corta(const Comprimentos& comprimentos) const;
    bool falha(const QString& caminho);

    QString caminhoMemoria_;
    QString caminhoFiscal_;
    QString caminhoDetalhe_;
    QString caminhoAberto_;
    QString caminhoBobina_;
    std::unique_ptr<QLockFile> trava_;
    Comprimentos comprimentos_;
    QString falhaEm_;
};

} // namespace mirovex::virtualprinter
