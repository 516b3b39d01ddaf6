/*
 * Remembers one occupant as a bare pointer and compares it by address, so placing the same content
 * again succeeds and no other content can free the cell.
 */
#include "gridmap/model/cell.h"

namespace GridMap::Model {

bool Cell::TryLocate(const IGridContent& gridContent) {
    if (!CanLocate(gridContent)) return false;
    _content = &gridContent;
    return true;
}

bool Cell::CanLocate(const IGridContent& gridContent) const {
    return _content == nullptr || _content == &gridContent;
}

bool Cell::TryRemove(const IGridContent& gridContent) {
    if (_content != &gridContent) return false;
    _content = nullptr;
    return true;
}

}  // namespace GridMap::Model
