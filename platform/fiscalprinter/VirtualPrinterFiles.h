#pragma once

#include "platform/fiscalprinter/VirtualPrinterState.h"

#include <QLockFile>

#include <memory>

namespace mirovex::virtualprinter {

// The files behind the virtual printer: its working memory (saved whole after
// every command, by writing a temporary file and renaming it), the fiscal
// memory of Z reductions and the detail memory of closed documents (one line
// per record, appended), the paper roll (text appended as it is printed) and
// the lock that makes the printer, like a serial port, usable by one program
// at a time.
class VirtualPrinterFiles {
public:
    VirtualPrinterFiles(const QString& caminhoMemoria, const QString& caminhoBobina);
    ~VirtualPrinterFiles();

    // Raises when another program (or another printer object) holds the printer.
    void reserva();
    void libera();

    bool existeMemoria() const;
    // The working memory with the fiscal memory.
    EstadoImpressora carrega() const;
    void grava(const EstadoImpressora& estado) const;
    void acrescentaReducoes(const QList<RegistroReducaoZ>& reducoes) const;

    void acrescentaDocumentos(const QList<Documento>& documentos) const;
    // Every closed document in the order of their COO.
    QList<Documento> documentos() const;

    void imprime(const QStringList& linhas) const;
    QString caminhoBobina() const { return caminhoBobina_; }

private:
    QString caminhoMemoria_;
    QString caminhoFiscal_;
    QString caminhoDetalhe_;
    QString caminhoBobina_;
    std::unique_ptr<QLockFile> trava_;
};

} // namespace mirovex::virtualprinter
