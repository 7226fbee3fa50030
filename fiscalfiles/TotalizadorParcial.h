#pragma once

#include <QString>

namespace mirovex::fiscalfiles {

// A partial totalizer of a Z reduction as the fiscal files name it (table 4.4.6 of
// the EFD): a taxed one is "xxTnnnn", xx its number from 01 and nnnn the rate with
// two decimals ("01T1800"); "F1", "I1", "N1" for substitution, exempt and not
// subject; the others ("Can-T", "DT", "AT") as the printer names them.
struct TotalizadorParcial {
    QString codigo;
    QString numero;             // xx of a taxed totalizer, empty for the others
    int aliquotaCentesimos = 0; // nnnn of a taxed totalizer

    // From the code the Z row keeps: the position from 00, "T" and the whole rate
    // ("00T18"), or already in the layout's form ("01T1800"), or "FF", "II", "NN"...
    static TotalizadorParcial daReducao(const QString& codigoGuardado);

    bool tributado() const { return !numero.isEmpty(); }
    // Whether its value is part of the day's gross sale (C405 VL_BRT, 60M): every
    // totalizer but the surcharges, the non-fiscal ones and the cancelled surcharges.
    bool entraNaVendaBruta() const;
};

} // namespace mirovex::fiscalfiles
