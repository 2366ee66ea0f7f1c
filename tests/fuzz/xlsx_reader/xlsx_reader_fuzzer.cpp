// The workbook reader from raw bytes: any file is refused with a WorkbookError or read, and a sheet read
// with its part inflated on a second thread holds the same cells as one read on a single thread.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/xlsx/workbook.h"
#include "tests/fuzz/support/memory_file.h"
#include "tests/fuzz/support/require.h"

namespace {

using fuzz_support::Require;

using engine::xlsx::Sheet;
using engine::xlsx::Workbook;
using engine::xlsx::WorkbookError;

// Compares the used range and the first and last column of every row (a sheet has no cell iterator; a
// whole grid could be 16384 columns wide).
void RequireSameCells(const Sheet& one, const Sheet& other) {
    Require(one.Name() == other.Name(), "sheet names differ between the two ways of reading");
    Require(one.LastRow() == other.LastRow() && one.LastColumn() == other.LastColumn(),
            "used ranges differ between the two ways of reading");
    for (int row = 1; row <= one.LastRow(); ++row) {
        for (const int column : {1, 2, one.LastColumn()}) {
            Require(one.CellText(row, column) == other.CellText(row, column),
                    "cell texts differ between the two ways of reading");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_support::MemoryFile file(data, size);
    try {
        const Workbook workbook = Workbook::Open(file.Path());
        for (std::size_t i = 0; i < workbook.SheetNames().size(); ++i) {
            std::optional<Sheet> plain;
            try {
                plain = workbook.LoadSheet(i);
            } catch (const WorkbookError&) {
            }
            try {
                const Sheet ahead = workbook.LoadSheet(i, true);
                Require(plain.has_value(), "a sheet refused on one thread was read on two");
                RequireSameCells(*plain, ahead);
            } catch (const WorkbookError&) {
                Require(!plain.has_value(), "a sheet read on one thread was refused on two");
            }
        }
    } catch (const WorkbookError&) {
    }
    return 0;
}
