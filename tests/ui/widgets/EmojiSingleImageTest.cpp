/*
 * Checks an animated picture whose frames are rectangles of one texture, listed in a tab-separated
 * table. The table is parsed into a lookup shared by all images, so it has to be built before an
 * image is given a name. The image then moves the texture rectangle of the RawImage beside it as
 * frames pass, and the tests read the shown frame back from that rectangle.
 */
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/emoji/EmojiSingleImage.h"

namespace EmojiTextSpace {
namespace {

using Engine::Rect;

// Both components sit on one object named "face", which the Lua check later finds by that name.
class EmojiSingleImageTest : public Testing::EngineTest {
protected:
    EmojiSingleImageTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        Game::RegisterUiWidgetsTypes(types);
        const auto object = Engine::GameObject::Create("face");
        raw = object->AddComponent<Engine::RawImage>();
        image = object->AddComponent<EmojiSingleImage>();
    }

    /// The frame the image shows, by the x of its texture rectangle (frame f stands at x = f / 10).
    int Shown() const { return static_cast<int>(raw->UvRect().x * 10 + 0.5f); }

    Engine::Ref<Engine::RawImage> raw;
    Engine::Ref<EmojiSingleImage> image;
};

// Name_frame, x, y, width, height, on-screen width and height, frames.
constexpr const char* kTable =
    "name\tx\ty\tw\th\tsw\tsh\tcount\r\n"
    "smile_1\t0.0\t0\t0.1\t0.1\t40\t30\t3\r\n"
    "smile_3\t0.2\t0\t0.1\t0.1\t99\t99\t3\n"
    "smile_2\t0.1\t0\t0.1\t0.1\t99\t99\t3\n"
    "smile_4\t0.3\t0\t0.1\t0.1\t99\t99\t3\n"
    "\n"
    "wink_2\t0.5\t0.5\t0.1\t0.1\t20\t20\t2\n";

TEST_F(EmojiSingleImageTest, FramesStepEveryEightiethOfASecondAndTheLastOneStaysTwice) {
    // The table mixes line endings, has a blank line and lists frames out of order. The number
    // after the underscore, counted from 1, decides a frame's place, not the order of the lines.
    EmojiSingleImage::BuildEmojiSingleImageLookUp(kTable);
    const auto& smile = EmojiSingleImageUtil::GetEmojiSingleImage("smile");
    ASSERT_EQ(smile.rect.size(), 3u);  // The fourth frame of three is left out.
    // The size comes from the smile_1 line; the other lines say 99 so that a mix-up would show.
    EXPECT_EQ(smile.size_w, 40);
    // A frame no line gave is empty.
    EXPECT_EQ(EmojiSingleImageUtil::GetEmojiSingleImage("wink").rect[0], (Rect{0, 0, 0, 0}));
    // An unknown name gives an entry without frames and not an error.
    EXPECT_TRUE(EmojiSingleImageUtil::GetEmojiSingleImage("none").rect.empty());

    image->SetEmojiSingleString("smile");
    EXPECT_EQ(image->GetRectSize(), Engine::Vector2(40, 30));
    EXPECT_EQ(Shown(), 0);
    std::vector<int> seen;
    // Three frames and one repeat of the last make a round of four steps, so eight steps show two
    // full rounds.
    for (int step = 0; step < 8; ++step) {
        runtime.StepFrames(4);  // 0.08 s at 0.02 s a frame.
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 0, 1, 2, 2}));

    // The same name again goes on where it was; none stops it.
    runtime.StepFrames(4);
    // The ninth step has just shown frame 0. Going on gives frame 1 at the next step, whereas a
    // restart would show 0 again.
    image->SetEmojiSingleString("smile");
    runtime.StepFrames(4);
    EXPECT_EQ(Shown(), 1);
    image->SetEmojiSingleString("");
    // Long enough for two more steps, so a picture still running would have moved on from frame 1.
    runtime.StepFrames(8);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(EmojiSingleImageTest, ABadLineIsNamedAndTheEntriesBeforeItStay) {
    // A missing count, a name without a frame number, a coordinate that is no number, and a count
    // that is too large. Lines are counted from 1 with the heading included, fields from 0, so the
    // count is field 7.
    for (const auto& [line, named] : std::vector<std::pair<std::string, std::string>>{
             {"bad_1\t0\t0\t1\t1\t2\t2", "line 3, field 7"},
             {"bad\t0\t0\t1\t1\t2\t2\t1", "line 3, field 0"},
             {"bad_1\t0\tx\t1\t1\t2\t2\t1", "line 3, field 2"},
             {"bad_1\t0\t0\t1\t1\t2\t2\t5000", "line 3, field 7"},
         }) {
        // Good lines stand on both sides of the bad one: "ok" must be kept, while "late" must be
        // absent because reading stops at the fault.
        EmojiSingleImage::BuildEmojiSingleImageLookUp("head\nok_1\t0\t0\t1\t1\t2\t2\t1\n" + line +
                                                      "\nlate_1\t0\t0\t1\t1\t2\t2\t1");
        EXPECT_EQ(TakeLogs(named), 1) << line;
        EXPECT_EQ(EmojiSingleImageUtil::GetEmojiSingleImage("ok").rect.size(), 1u) << line;
        EXPECT_TRUE(EmojiSingleImageUtil::GetEmojiSingleImage("late").rect.empty()) << line;
    }
    // The backslashes are doubled so that Lua, not C++, turns them into the tabs and the line
    // break. The script gets back the width 5 from its own table.
    EXPECT_EQ(
        RunLua("EmojiTextSpace.EmojiSingleImage.BuildEmojiSingleImageLookUp('h\\nx_1\\t0\\t0\\t1\\t1\\t5\\t6\\t1') "
               "local image = Engine.GameObject.Find('face'):GetComponent(EmojiTextSpace.EmojiSingleImage) "
               "image:SetEmojiSingleString('x') return image:GetRectSize().x"),
        "5");
}

}  // namespace
}  // namespace EmojiTextSpace
