#pragma once

#include "csv_input_decoder.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zalk {

// The longest record the reader keeps, in bytes and in cells: far beyond any real row of scores
// (a spreadsheet export with thousands of empty columns included), and the bound on what one
// row can cost in memory: each cell costs MaxCsvCellOverhead bytes even when empty, so a row
// holds at most about 4 MiB of text and 2 MiB of cells. A longer record is passed on marked
// `oversized`, without its fields, and reading goes on with the next one.
inline constexpr std::size_t MaxCsvRecordBytes = std::size_t{4} << 20;
inline constexpr std::size_t MaxCsvRecordCells = std::size_t{1} << 16;
inline constexpr std::size_t MaxCsvCellOverhead = sizeof(std::string);

struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t line = 0;           // line of the file where the record starts, from 1
    bool unterminatedQuote = false; // the file ended inside a quoted field
    bool blank = false;             // the line is entirely empty: no character, no delimiter
    bool oversized =
        false; // beyond MaxCsvRecordBytes or MaxCsvRecordCells; its fields were dropped
};

// Reads CSV as RFC 4180 describes it, fed in chunks of any size: quoted fields with doubled
// quotes and line breaks inside, CRLF, LF or CR line ends, a leading UTF-8 byte-order mark; a
// file in UTF-16 with its byte-order mark is read as its UTF-8 text (see CsvInputDecoder).
// A quote inside an unquoted field, or text after a closing quote, is kept as text.
class CsvParser {
  public:
    // Gets each record as it ends; it may take the record's fields (they are cleared after).
    using RecordHandler = std::function<void(CsvRecord &)>;

    CsvParser(char delimiter, RecordHandler onRecord);
    void feed(std::string_view chunk);
    // Ends the input; a last record without a line break is passed on here.
    void finish();

  private:
    void parse(std::string_view text);
    // Returns where the text after a byte-order mark starts.
    std::size_t skipByteOrderMark(std::string_view chunk);
    void takeRun(std::string_view text);
    // False when `c` is to be read again (it followed a closing quote).
    bool takeByte(char c);
    void takeUnquoted(char c);
    void endField();
    void endRecord();
    void append(char c);
    void countByte();
    void dropOversizedRecord();
    // Line breaks inside a quoted field: LF, CR LF and a lone CR each count once.
    void countQuotedLineEnds(std::string_view text);
    // How many bytes from `at` on are text of the current field, to be taken as they are.
    std::size_t plainRunAt(std::string_view chunk, std::size_t at) const;

    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterCr };
    CsvInputDecoder decoder_;
    char delimiter_;
    RecordHandler onRecord_;
    State state_ = State::FieldStart;
    CsvRecord record_; // its last field is the one being read
    std::size_t line_ = 1;
    std::size_t recordBytes_ = 0;
    std::size_t bomMatched_ = 0;
    bool started_ = false;
    bool recordHasContent_ = false;
    bool quotedCr_ = false; // the last byte of quoted text was a CR
};

// Appends one field, quoted when it holds the delimiter, a quote or a line break.
void AppendCsvField(std::string &out, std::string_view field, char delimiter);

} // namespace zalk
