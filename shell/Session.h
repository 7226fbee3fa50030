#pragma once

#include <QString>

namespace mirovex {

// What the main window holds for the whole run and the other windows read: the
// store's settings loaded at start, this workstation's printer, the operator.
struct Session {
    // start-up, from PDVConfig
    QString MensagemCupom;
    bool UsaTEF = false;
    QString NomeEmpresa;

    // first activation, from this workstation's PDVConfigECF row
    int CodECFAtual = 0;
    QString SerieAutorizada;
    QString CodNacionalECF;
    QString MarcaECFAtual;
    QString MD5Relacao;

    // login
    QString UsuarioLogado;
    int CodUsuarioLogado = 0;
    QString NomeUsuarioLogado;
};

} // namespace mirovex
