#pragma once
// How the JSON encoder writes an empty table: "{}" by default; "[]" for a document whose empty tables
// are all lists (a file of lists of records, such as a gift's configuration).
namespace glimmora::core {

enum class EmptyTables { Objects, Arrays };

}  // namespace glimmora::core
