#include "csv.h"

namespace zalk {

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
} // namespace

CsvParser::CsvParser(char delimiter, RecordHandler onRecord)
    : delimiter_(delimiter), onRecord_(std::move(onRecord)) {
    record_.line = 1;
}

void CsvParser::endField() {
    if (!record_.oversized)
        record_.fields.push_back(std::move(field_));
    field_.clear();
}

void CsvParser::endRecord() {
    endField();
    record_.blank = !recordHasContent_;
    onRecord_(record_);
    record_.fields.clear();
    record_.unterminatedQuote = false;
    record_.oversized = false;
    recordBytes_ = 0;
    record_.line = line_;
    recordHasContent_ = false;
    state_ = State::FieldStart;
}

void CsvParser::append(char c) {
    if (!record_.oversized)
        field_ += c;
}

void CsvParser::countByte() {
    if (record_.oversized || ++recordBytes_ <= MaxCsvRecordBytes)
        return;
    // From here on the record is only followed to its end, so memory stays bounded.
    record_.oversized = true;
    std::vector<std::string>().swap(record_.fields);
    std::string().swap(field_);
}

void CsvParser::feed(std::string_view chunk) {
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
            feed(partial);
        }
    }
    for (; i < chunk.size(); ++i) {
        const char c = chunk[i];
        countByte();
        switch (state_) {
        case State::AfterCr:
            state_ = State::FieldStart;
            if (c == '\n')
                continue;
            [[fallthrough]];
        case State::FieldStart:
            if (c == '"') {
                state_ = State::Quoted;
                recordHasContent_ = true;
                continue;
            }
            state_ = State::Unquoted;
            [[fallthrough]];
        case State::Unquoted:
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
            break;
        case State::Quoted:
            if (c == '"')
                state_ = State::QuoteInQuoted;
            else {
                if (c == '\n')
                    ++line_;
                append(c);
            }
            break;
        case State::QuoteInQuoted:
            if (c == '"') {
                append('"');
                state_ = State::Quoted;
            } else {
                state_ = State::Unquoted;
                --recordBytes_; // c is read again below
                --i;            // the closing quote ended the quoted part; read c as after it
            }
            break;
        }
    }
}

void CsvParser::finish() {
    if (!started_ && bomMatched_ > 0) {
        started_ = true;
        const std::string partial(ByteOrderMark.substr(0, bomMatched_));
        bomMatched_ = 0;
        feed(partial);
    }
    if (state_ == State::Quoted)
        record_.unterminatedQuote = true;
    const bool pending = state_ == State::Quoted || state_ == State::QuoteInQuoted ||
                         state_ == State::Unquoted || recordHasContent_;
    if (pending)
        endRecord();
}

void AppendCsvField(std::string &out, std::string_view field, char delimiter) {
    const bool quote =
        field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos;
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
