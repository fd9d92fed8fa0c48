/*
 * Splits CSV text in one pass, where a comma or line feed outside quotes opens a new last field or
 * row and other kept characters join the last field.
 */
#include "tests/plot/CsvReader.h"

#include <gtest/gtest.h>

std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        std::string& field = rows.back().back();
        if (quoted) {
            // Tested before the closing quote, or the first of a doubled pair would end the field;
            // i++ skips the second.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                i++;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\n') {
            rows.emplace_back(1);
        } else {
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "an open quote at the end";
    // The final line feed has already opened a row: "a,b\n" leaves {a, b} and {""}, and the latter
    // is dropped, so empty text gives no rows.
    EXPECT_TRUE(rows.back().size() == 1 && rows.back()[0].empty()) << "no line feed after the last row";
    rows.pop_back();
    return rows;
}

