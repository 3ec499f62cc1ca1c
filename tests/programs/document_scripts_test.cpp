// The clinical document in every script a font of the machine covers: the text layer gives back
// exactly what was typed (as its composed form), nothing is drawn outside the margins, and the
// file is a tagged, dated PDF that qpdf, MuPDF and Ghostscript all accept.
#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

const std::string Program = std::string("LC_ALL=C.UTF-8 ") + ZALK_SCORE_PATH;

struct Script {
    const char *name;
    const char *text; // a name or a phrase in the script, as a user would type it
    bool rightToLeft = false;
};

const Script Scripts[] = {
    {"Latin with diacritics", "\xC5\xBD"
                              "ofie M\xC3\xBCller-\xC5\x81\xC4\x99"
                              "cka \xC3\x85ngstr\xC3\xB6m"},
    {"Greek", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7 "
              "\xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF\xCF\x85\xCE\xBB\xCE"
              "\xBF\xCF\x85"},
    {"Cyrillic",
     "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0"},
    {"Hebrew", "\xD7\xA9\xD7\xA8\xD7\x94 \xD7\x9B\xD7\x94\xD7\x9F", true},
    {"Arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD9\x81\xD8\xA7\xD8\xB7\xD9\x85\xD8\xA9",
     true},
    {"Pashto", "\xDA\xAB\xD9\x88\xD8\xB1\xD9\x87 \xDA\x9A\xDA\x81\xD9\x87", true},
    {"Kurdish", "Rebwar \xDA\x95\xDB\x8E\xD8\xA8\xD9\x88\xD8\xA7\xD8\xB1", true},
    {"Devanagari", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80 "
                   "\xE0\xA4\xA8\xE0\xA4\xBE\xE0\xA4\xAE"},
    {"Thai",
     "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
    {"CJK", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E \xE6\xB5\x8B\xE8\xAF\x95"},
    {"Hangul", "\xEA\xB9\x80\xEB\xAF\xBC\xEC\x88\x98 \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
    {"emoji", "Rebwar \xF0\x9F\x98\x80"},
    {"mathematical alphanumerics", "\xF0\x9D\x90\x80\xF0\x9D\x90\x81\xF0\x9D\x90\x82 x"},
};

// A reader's text with its own layout taken off: the bidi marks pdftotext puts around
// right-to-left text, and runs of blanks and line ends as one blank.
std::string readable(std::string text) {
    for (const char *mark :
         {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
            text.erase(at, 3);
    return std::regex_replace(text, std::regex("[ \\n\\f]+"), " ");
}

std::string withoutBlanks(const std::string &text) {
    return std::regex_replace(text, std::regex("[ \\n\\f]+"), "");
}

class DocumentScripts : public testing::TestWithParam<Script> {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("zalk-scripts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        pdf = (folder / "document.pdf").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string pdf;
};

TEST_P(DocumentScripts, TheTextLayerIsWhatWasTypedWithinTheMargins) {
    const std::string text = GetParam().text;
    const std::string quoted = "'" + text + "'";
    const ProcessResult made = runCommand(Program + " 20 30 --pdf " + pdf + " --case " + quoted +
                                          " --informant " + quoted + " --notes " + quoted);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "") << "every character has a glyph";
    // Poppler places the blanks between a right-to-left run and the text around it by where the
    // glyphs stand, not where they were typed: there its text is compared without blanks.
    const bool rightToLeft = GetParam().rightToLeft;
    const auto comparable = [rightToLeft](const std::string &text) {
        return rightToLeft ? withoutBlanks(text) : text;
    };
    const std::string layer = comparable(readable(runCommand("pdftotext " + pdf + " -").out));
    EXPECT_NE(layer.find(comparable("Case: " + text + " Informant: " + text)), std::string::npos)
        << layer;
    EXPECT_NE(layer.find(comparable("User's Notes: " + text)), std::string::npos) << layer;

    // Every word inside the margins (15 mm, 42.5 points), headers included.
    const std::string boxes = runCommand("pdftotext -bbox " + pdf + " -").out;
    const std::regex word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re");
    const std::regex page(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    std::smatch size;
    ASSERT_TRUE(std::regex_search(boxes, size, page));
    const double width = std::stod(size[1]), height = std::stod(size[2]), margin = 42.5 - 0.5;
    int words = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it) {
        ++words;
        const auto &m = *it;
        EXPECT_TRUE(std::stod(m[1]) >= margin && std::stod(m[3]) <= width - margin &&
                    std::stod(m[2]) >= margin && std::stod(m[4]) <= height - margin)
            << m.str();
    }
    EXPECT_GT(words, 100);
}

INSTANTIATE_TEST_SUITE_P(EveryScript, DocumentScripts, testing::ValuesIn(Scripts),
                         [](const testing::TestParamInfo<Script> &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Long lines wrap within the page: a header longer than the page, a notes line in CJK, a notes
// line that starts in Hebrew keeps its indent at the left.
TEST_F(DocumentScripts, LongLinesWrapWithinThePageAndKeepTheirIndent) {
    const std::string caseId = "2026-NEURO-000123 (Memory clinic, Hamburg-Eppendorf)";
    const std::string informant =
        "Maria-Theresia Schneider-Leutheusser (daughter-in-law and primary caregiver)";
    std::string cjk;
    for (int i = 0; i < 37; ++i)
        cjk += "\xE6\xB5\x8B\xE8\xAF\x95"; // 74 characters
    const std::string hebrew = "\xD7\xA9\xD7\xA8\xD7\x94 \xD7\x9B\xD7\x94\xD7\x9F";
    const ProcessResult made =
        runCommand(Program + " 20 30 --pdf " + pdf + " --case '" + caseId + "' --informant '" +
                   informant + "' --notes first --notes '" + cjk + "' --notes '" + hebrew + "'");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string layer = readable(runCommand("pdftotext " + pdf + " -").out);
    EXPECT_NE(layer.find(informant.substr(0, 30)), std::string::npos);
    EXPECT_NE(layer.find("primary caregiver)"), std::string::npos) << "the header's end is there";
    std::string squeezedCjk;
    for (const char c : layer)
        if (c != ' ')
            squeezedCjk += c;
    EXPECT_NE(squeezedCjk.find(cjk), std::string::npos) << "every CJK character in the text layer";
    // The Hebrew notes line starts under the notes' text, as the line before it does, not at the
    // left edge or at the far right.
    const std::string boxes = runCommand("pdftotext -bbox " + pdf + " -").out;
    const auto leftOf = [&boxes](const std::string &pattern) {
        std::smatch found;
        const std::regex word(R"re(<word xMin="([\d.]+)"[^>]*>)re" + pattern + "</word>");
        return std::regex_search(boxes, found, word) ? std::stod(found[1]) : -1.0;
    };
    const double notes = leftOf("first");
    const double hebrewLeft = leftOf("[^<]*\xD7[^<]*"); // the leftmost glyph of the Hebrew line
    ASSERT_GT(notes, 42.5);
    EXPECT_NEAR(hebrewLeft, notes, 0.5);
}

TEST_F(DocumentScripts, ATaggedDatedPdfThatEveryReaderAccepts) {
    ASSERT_EQ(
        runCommand(Program + " 20 30 --pdf " + pdf + " --case B-17 --examiner 'Dr. Ode'").status,
        0);
    const std::string info = runCommand("pdfinfo " + pdf).out;
    for (const char *field :
         {"Tagged:          yes", "CreationDate:", "ModDate:", "Author:          Dr. Ode",
          "Keywords:        ZALK, proxy rating, T scores, memory questionnaire, B-17"})
        EXPECT_NE(info.find(field), std::string::npos) << field << "\n" << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Title:\\s+ZIREDEVEV.EXE.*B-17")));
    const std::string fonts = runCommand("pdffonts " + pdf).out;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"re(\n[A-Z]{6}\+LiberationMono)re")))
        << "subset tags";
    const std::string outline = runCommand("mutool show " + pdf + " outline").out;
    EXPECT_NE(outline.find("Report 1, scored"), std::string::npos) << outline;
    EXPECT_EQ(runCommand("qpdf --check " + pdf).status, 0);
    EXPECT_EQ(runCommand("mutool info " + pdf + " >/dev/null").status, 0);
    const ProcessResult ghostscript =
        runCommand("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + pdf);
    EXPECT_EQ(ghostscript.status, 0);
    EXPECT_EQ(ghostscript.err + ghostscript.out, "");
}

} // namespace
