/*
 * Picks the text by the exception's run-time type, testing for the silent abort before anything
 * else.
 */
#include "platform/OperatorMessage.h"

#include "platform/Error.h"

namespace mirovex {

QString OperatorMessage::of(const std::exception& error) {
    if (isSilentAbort(error))
        return {};
    const auto* own = dynamic_cast<const Error*>(&error);
    return own ? own->operatorText() : unexpected;
}

} // namespace mirovex
