#include <gtest/gtest.h>

#include <CEGUI/BasicRenderedStringParser.h>
#include <CEGUI/Exceptions.h>
#include <CEGUI/RenderedString.h>
#include <CEGUI/RendererModules/Null/Renderer.h>
#include <CEGUI/System.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/platform/archive/DataArchive.h"
#include "engine/platform/archive/DiskFile.h"
#include "engine/platform/gui/GuiHelper.h"
#include "engine/platform/gui/GuiRegexMatcher.h"
#include "engine/platform/gui/GuiResourceProvider.h"
#include "tests/support/TempDir.h"
#include "tools/sarpack/ArchiveWriter.h"

namespace {

std::string formatted(float seconds) {
    CEGUI::String s;
    GuiHelper::formatTime(seconds, s);
    return s.c_str();
}

// The library's own parser of window texts, telling which texts it shows and which tags it takes.
class ParseTrace : public CEGUI::BasicRenderedStringParser {
public:
    mutable std::string shown;
    std::string tags;

protected:
    void appendRenderedText(CEGUI::RenderedString& rs, const CEGUI::String& text) const override {
        shown += text.c_str();
        BasicRenderedStringParser::appendRenderedText(rs, text);
    }
    void processControlString(CEGUI::RenderedString& rs, const CEGUI::String& tag) override {
        tags += tag.c_str();
        BasicRenderedStringParser::processControlString(rs, tag);
    }
};

struct Parsed {
    std::string shown, tags;
};

Parsed parsed(const CEGUI::String& text) {
    ParseTrace trace;
    trace.parse(text, nullptr, nullptr);
    return {trace.shown, trace.tags};
}

} // namespace

TEST(GuiHelper, FormatsRaceTimes) {
    // To the nearest hundredth, as every total of shown times adds them.
    EXPECT_EQ(formatted(83.456f), "01:23:46");
    EXPECT_EQ(formatted(59.996f), "01:00:00");
    EXPECT_EQ(formatted(GuiHelper::addShownTime(GuiHelper::addShownTime(0.0f, 1.114f), 1.114f)), "00:02:22");
    EXPECT_EQ(formatted(0.0f), "--:--:--");
    EXPECT_EQ(formatted(3600000.0f), "--:--:--");
    EXPECT_EQ(formatted(std::numeric_limits<float>::quiet_NaN()), "--:--:--");
    EXPECT_EQ(formatted(-5.0f), "--:--:--");
    // An hour shows as 60 minutes, not as nothing.
    EXPECT_EQ(formatted(3600.0f), "60:00:00");
    EXPECT_EQ(formatted(3599999.0f), "59999:59:00");
}

// The library as the game runs it, on its null renderer, logging into a scratch folder.
class GuiMarkup : public ::testing::Test {
protected:
    void SetUp() override {
        CEGUI::System::create(m_renderer, nullptr, nullptr, nullptr, nullptr, "", m_logFolder.file("CEGUI.log"));
    }
    void TearDown() override {
        CEGUI::System::destroy();
        CEGUI::NullRenderer::destroy(m_renderer);
    }

    TempDir m_logFolder;
    CEGUI::NullRenderer& m_renderer = CEGUI::NullRenderer::create();
};

TEST_F(GuiMarkup, EscapedTextShowsLetterForLetterWithoutTags) {
    // Unescaped, a name colours the rest red, ends at a lone '[' and loses its backslashes.
    EXPECT_EQ(parsed("[colour='FFFF0000']RED").tags, "colour='FFFF0000'");
    EXPECT_EQ(parsed("a[b").shown, "a");
    EXPECT_EQ(parsed("a\\b").shown, "ab");
    for (const char* name : {"[colour='FFFF0000']RED", "a[b", "[image='Quillfen/IconReady']X", "C:\\[x]\\", "a\\[b]",
                             "\\", "]", "Anna"}) {
        const Parsed trace = parsed(GuiHelper::escapeMarkup(name));
        EXPECT_EQ(trace.shown, name);
        EXPECT_EQ(trace.tags, "") << name;
    }
    // Letters beyond ASCII pass as they are.
    const CEGUI::String umlauts(reinterpret_cast<const CEGUI::utf8*>("J\xC3\xB6rg [\xC3\xA4]"));
    EXPECT_EQ(parsed(GuiHelper::escapeMarkup(umlauts)).shown, std::string(umlauts.c_str()));
}

TEST(GuiHelper, PixelsBecomeScalesOfTheLayout) {
    CEGUI::UVector2 v = GuiHelper::toRelative(512, 384, 1024, 768);
    EXPECT_FLOAT_EQ(v.d_x.d_scale, 0.5f);
    EXPECT_FLOAT_EQ(v.d_y.d_scale, 0.5f);
    EXPECT_EQ(v.d_x.d_offset, 0.0f);
    EXPECT_EQ(GuiHelper::toRelative(512, 384, 0, 768).d_x.d_scale, 0.0f);
}

TEST(GuiResourceProvider, ReadsMenuFilesThroughTheArchive) {
    TempDir dir;
    ArchiveWriter w;
    w.add("D:\\Vantorik\\menu\\Quillfen.scheme", std::string("<GUIScheme/>"), 3);
    std::string path = dir.file("gui.sar"), error;
    ASSERT_TRUE(w.write(path, error));
    DiskFile disk("");
    DataArchive archive(disk);
    ASSERT_TRUE(archive.openArchive(path.c_str()));

    GuiResourceProvider provider(archive);
    CEGUI::RawDataContainer data;
    provider.loadRawDataContainer("quillfen.scheme", data, "");
    ASSERT_EQ(data.getSize(), 12u);
    EXPECT_EQ(std::memcmp(data.getDataPtr(), "<GUIScheme/>", 12), 0);
    provider.unloadRawDataContainer(data);
    EXPECT_EQ(data.getDataPtr(), nullptr);
    EXPECT_EQ(data.getSize(), 0u);

    try {
        provider.loadRawDataContainer("missing.font", data, "");
        FAIL() << "no exception";
    } catch (const CEGUI::InvalidRequestException& e) {
        EXPECT_NE(e.getMessage().find("Couldn't open D:\\Vantorik\\menu\\missing.font"), CEGUI::String::npos);
    }
}

TEST(GuiRegexMatcher, WholeTextMustMatch) {
    GuiRegexMatcher m;
    EXPECT_EQ(m.getMatchStateOfString("anything"), CEGUI::RegexMatcher::MS_VALID);
    m.setRegexString("[A-Za-z0-9 ]{0,8}");
    EXPECT_EQ(m.getMatchStateOfString("Rider 1"), CEGUI::RegexMatcher::MS_VALID);
    EXPECT_EQ(m.getMatchStateOfString("Rider 1234"), CEGUI::RegexMatcher::MS_INVALID);
    EXPECT_EQ(m.getRegexString(), "[A-Za-z0-9 ]{0,8}");
    // Cyrillic names are whole code points, not bytes.
    m.setRegexString("[\\u0400-\\u04FF]{1,3}");
    CEGUI::String name(reinterpret_cast<const CEGUI::utf8*>("\xD0\x98\xD0\xB2\xD0\xB0"));
    EXPECT_EQ(m.getMatchStateOfString(name), CEGUI::RegexMatcher::MS_VALID);
    EXPECT_THROW(m.setRegexString("[unclosed"), CEGUI::InvalidRequestException);
}
