#include "csv.h"

#include <algorithm>

namespace zalk {

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// A record's vector of cells that grew beyond this is given back after the record, so that one
// wide row does not keep its memory for the rest of the file.
constexpr std::size_t KeptCellCapacity = 1024;
} // namespace

CsvParser::CsvParser(char delimiter, RecordHandler onRecord)
    : delimiter_(delimiter), onRecord_(std::move(onRecord)) {
    record_.line = 1;
    record_.fields.emplace_back();
}

// The field being read is the record's last one: its bytes go straight into their place.
void CsvParser::endField() {
    if (record_.oversized)
        return;
    if (record_.fields.size() >= MaxCsvRecordCells)
        dropOversizedRecord();
    else
        record_.fields.emplace_back();
}

void CsvParser::endRecord() {
    record_.blank = !recordHasContent_;
    onRecord_(record_);
    record_.fields.clear();
    if (record_.fields.capacity() > KeptCellCapacity)
        std::vector<std::string>().swap(record_.fields);
    record_.fields.emplace_back();
    record_.unterminatedQuote = false;
    record_.oversized = false;
    recordBytes_ = 0;
    record_.line = line_;
    recordHasContent_ = false;
    state_ = State::FieldStart;
}

void CsvParser::append(char c) {
    if (!record_.oversized)
        record_.fields.back() += c;
}

void CsvParser::countByte() {
    if (record_.oversized || ++recordBytes_ <= MaxCsvRecordBytes)
        return;
    dropOversizedRecord();
}

void CsvParser::dropOversizedRecord() {
    // From here on the record is only followed to its end, so memory stays bounded.
    record_.oversized = true;
    std::vector<std::string>().swap(record_.fields);
}

void CsvParser::countQuotedLineEnds(std::string_view text) {
    if (!quotedCr_ && text.find('\r') == std::string_view::npos) {
        line_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        return;
    }
    for (const char c : text) {
        if (c == '\r' || (c == '\n' && !quotedCr_))
            ++line_;
        quotedCr_ = c == '\r';
    }
}

std::size_t CsvParser::plainRunAt(std::string_view chunk, std::size_t at) const {
    std::size_t end = at;
    if (state_ == State::Quoted) {
        end = std::min(chunk.find('"', at), chunk.size());
    } else if (state_ == State::Unquoted || (state_ == State::FieldStart && chunk[at] != '"')) {
        while (end < chunk.size() && chunk[end] != delimiter_ && chunk[end] != '\n' &&
               chunk[end] != '\r')
            ++end;
    }
    // Only what fits the record's limit: the byte beyond it goes the slow way, which marks the
    // record oversized. An oversized record's text is followed to its end a run at a time too.
    return record_.oversized ? end - at : std::min(end - at, MaxCsvRecordBytes - recordBytes_);
}

void CsvParser::feed(std::string_view chunk) {
    parse(decoder_.feed(chunk));
}

void CsvParser::parse(std::string_view chunk) {
    std::size_t i = skipByteOrderMark(chunk);
    while (i < chunk.size()) {
        // The text of a field is taken a run at a time: up to the next delimiter or line end
        // outside quotes, up to the next quote inside them.
        if (const std::size_t run = plainRunAt(chunk, i); run > 0) {
            takeRun(chunk.substr(i, run));
            i += run;
        } else if (takeByte(chunk[i])) {
            ++i;
        }
    }
}

std::size_t CsvParser::skipByteOrderMark(std::string_view chunk) {
    std::size_t i = 0;
    // The byte-order mark may arrive split over chunks; bytes that turn out not to be one are text.
    while (!started_ && i < chunk.size()) {
        if (chunk[i] == ByteOrderMark[bomMatched_]) {
            ++i;
            if (++bomMatched_ == ByteOrderMark.size())
                started_ = true;
        } else {
            started_ = true;
            const std::string partial(ByteOrderMark.substr(0, bomMatched_));
            bomMatched_ = 0;
            parse(partial);
        }
    }
    return i;
}

void CsvParser::takeRun(std::string_view text) {
    if (!record_.oversized) {
        recordBytes_ += text.size();
        record_.fields.back().append(text);
    }
    if (state_ == State::Quoted) {
        countQuotedLineEnds(text);
    } else {
        state_ = State::Unquoted;
        recordHasContent_ = true;
    }
}

bool CsvParser::takeByte(char c) {
    countByte();
    switch (state_) {
    case State::AfterCr:
        state_ = State::FieldStart;
        if (c == '\n')
            return true;
        [[fallthrough]];
    case State::FieldStart:
        if (c == '"') {
            state_ = State::Quoted;
            recordHasContent_ = true;
            return true;
        }
        state_ = State::Unquoted;
        [[fallthrough]];
    case State::Unquoted:
        takeUnquoted(c);
        return true;
    case State::Quoted:
        countQuotedLineEnds(std::string_view(&c, 1));
        if (c == '"')
            state_ = State::QuoteInQuoted;
        else
            append(c);
        return true;
    case State::QuoteInQuoted:
        if (c == '"') {
            append('"');
            state_ = State::Quoted;
            return true;
        }
        // The closing quote ended the quoted part: c is read again as the byte after it.
        state_ = State::Unquoted;
        --recordBytes_;
        return false;
    }
    return true;
}

void CsvParser::takeUnquoted(char c) {
    if (c == delimiter_) {
        endField();
        state_ = State::FieldStart;
        recordHasContent_ = true;
    } else if (c == '\n' || c == '\r') {
        ++line_;
        endRecord();
        if (c == '\r')
            state_ = State::AfterCr;
    } else {
        append(c);
        recordHasContent_ = true;
    }
}

void CsvParser::finish() {
    parse(decoder_.finish());
    if (!started_ && bomMatched_ > 0) {
        started_ = true;
        const std::string partial(ByteOrderMark.substr(0, bomMatched_));
        bomMatched_ = 0;
        parse(partial);
    }
    if (state_ == State::Quoted)
        record_.unterminatedQuote = true;
    const bool pending = state_ == State::Quoted || state_ == State::QuoteInQuoted ||
                         state_ == State::Unquoted || recordHasContent_;
    if (pending)
        endRecord();
}

void AppendCsvField(std::string &out, std::string_view field, char delimiter) {
    const bool quote = std::any_of(field.begin(), field.end(), [delimiter](char c) {
        return c == delimiter || c == '"' || c == '\r' || c == '\n';
    });
    if (!quote) {
        out.append(field);
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace zalk
