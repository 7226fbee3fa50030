/*
 * Repeats a block of writes, each time in a new transaction, until it commits, fails for a reason
 * other than a conflict, or runs out of attempts.
 */
#include "database/RetriedTransaction.h"

#include <QThread>

namespace mirovex::db {

namespace {

constexpr int attempts = 50;

} // namespace

bool isConcurrencyConflict(const DatabaseError& error) {
    for (const qint64 code : {fbcode::updateConflict, fbcode::deadlock, fbcode::lockConflict,
                              fbcode::lockTimeout, fbcode::uniqueKey, fbcode::noDuplicate}) {
        if (error.has(code))
            return true;
    }
    return false;
}

void runWithRetry(Connection& connection, const std::function<void(Transaction&)>& writes) {
    for (int attempt = 1;; ++attempt) {
        Transaction transaction = connection.transaction();
        try {
            // This may run up to 50 times, so the function must not leave effects outside the
            // transaction.
            writes(transaction);
            transaction.commit();
            return;
        } catch (const DatabaseError& error) {
            if (!isConcurrencyConflict(error) || attempt == attempts)
                throw;
        }
        transaction.rollback();
        // The pause grows with each attempt: 1 ms, then 2 ms, up to 49 ms.
        QThread::msleep(attempt);
    }
}

} // namespace mirovex::db
