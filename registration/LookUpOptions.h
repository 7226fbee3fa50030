#pragma once

#include <QFlags>

namespace mirovex::registration {

// How the typed text becomes a LIKE pattern: text%, %text, %text%.
enum TFilterOption { foBeginWith, foEndWith, foBetween };
// The list as a window of its own or as a drop-down under the control.
enum TLookUpStyle { stDropDown, stLookUpWindow };
// What starts a search besides Enter and a double click.
enum TLookUpMode { mdSearchOnEnterKey, mdSearchOnExit, mdSearchOnChange };

enum TLookUpWindowOption { lwoShowButtons = 0x1, lwoShowLookUpEdit = 0x2, lwoAutoSize = 0x4 };
Q_DECLARE_FLAGS(TLookUpWindowOptions, TLookUpWindowOption)

enum TGridOption {
    goTitles = 0x1,
    goIndicator = 0x2,
    goColLines = 0x4,
    goRowLines = 0x8,
    goRowSelect = 0x10,
    goAlwaysShowSelection = 0x20
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)

} // namespace mirovex::registration

Q_DECLARE_OPERATORS_FOR_FLAGS(mirovex::registration::TLookUpWindowOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(mirovex::registration::TGridOptions)
