#pragma once
// A row of a table as its users see it.

namespace Orvel::Layout {

class ITableLayoutRow {
 public:
  // Asks the row's table to remove and delete this row.
  virtual void Remove() = 0;
  virtual ~ITableLayoutRow() = default;
};

}  // namespace Orvel::Layout
