/*
 * Catches exceptions that leave event handlers, writes them to the standard error output and, once
 * a message service is set, shows them to the operator, so that the event loop goes on.
 */
#include "shell/ui/Application.h"

#include "platform/Error.h"
#include "platform/Fonts.h"
#include "platform/MessageService.h"
#include "shell/RegionalFormats.h"

#include <cstdio>

namespace mirovex {

namespace {

// Our errors carry their message in UTF-8.
void record(const std::exception& error) {
    // A silent abort leaves no trace here.
    if (!isSilentAbort(error))
        std::fprintf(stderr, "MirovexPDV: erro: %s\n", error.what());
}

} // namespace

void reportApplicationError(MessageService& messages, const std::exception& error) {
    RegionalFormats::impose();
    record(error);
    messages.showError(error);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("MirovexPDV"));
    RegionalFormats::keepImposed(*this);
    fonts::useInterfaceFamily();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (messages_)
            reportApplicationError(*messages_, error);
        else
            record(error);
    }
    // Reached only after an exception: the event is reported to Qt as not handled.
    return false;
}

} // namespace mirovex
