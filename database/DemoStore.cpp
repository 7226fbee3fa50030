#include "database/DemoStore.h"

#include "database/Connection.h"

namespace mirovex::db {

void DemoStore::populate(Connection& connection, const Options& options)
{
    Q_UNUSED(connection);
    Q_UNUSED(options);
}

} // namespace mirovex::db
