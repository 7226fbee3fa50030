#pragma once

#include <QRegularExpressionValidator>

namespace mirovex {

// What a money box accepts, as a money mask does: digits (the thousands dots the
// program shows among them), then at most two decimals after the comma. Letters and
// a second comma are refused as they are typed.
class MoneyValidator : public QRegularExpressionValidator {
    Q_OBJECT

public:
    explicit MoneyValidator(QObject* parent = nullptr);
};

} // namespace mirovex
