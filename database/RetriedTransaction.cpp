#include "database/RetriedTransaction.h"

#include <QThread>

namespace mirovex::db {

namespace {

constexpr int attempts = 50;

} // namespace

bool isConcurrencyConflict(const DatabaseError& error) {
    const QString text = error.message().toLower();
    return text.contains(QLatin1String("update conflicts with concurrent update")) ||
           text.contains(QLatin1String("deadlock")) || text.contains(QLatin1String("lock conflict")) ||
           text.contains(QLatin1String("lock time-out")) ||
           text.contains(QLatin1String("violation of primary or unique key constraint"));
}

void runWithRetry(Connection& connection, const std::function<void(Transaction&)>& writes) {
    for (int attempt = 1;; ++attempt) {
        Transaction transaction = connection.transaction();
        try {
            writes(transaction);
            transaction.commit();
            return;
        } catch (const DatabaseError& error) {
            if (!isConcurrencyConflict(error) || attempt == attempts)
                throw;
        }
        transaction.rollback();
        QThread::msleep(attempt);
    }
}

} // namespace mirovex::db
