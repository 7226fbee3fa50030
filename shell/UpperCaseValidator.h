#pragma once

#include <QValidator>

namespace mirovex {

// Turns what is typed into an edit into upper case, as every text field of the
// programs does: edit->setValidator(new UpperCaseValidator(edit)).
class UpperCaseValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

} // namespace mirovex
