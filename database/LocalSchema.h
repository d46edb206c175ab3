#pragma once

#include <QStringList>

// The statements that create the database's tables, triggers and view, in the order they run
// at every opening. Each is guarded by IF NOT EXISTS, so an existing file keeps what it has.
const QStringList& LocalSchemaStatements();

// Indexes created after the statements above, at every opening too.
const QStringList& LocalIndexStatements();
