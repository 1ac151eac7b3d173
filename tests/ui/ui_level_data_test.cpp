// An interface laid out by level data: every registered field a panel needs, a button whose click
// and a slider whose value change call operations as the level wires them.
#include <fstream>

#include "engine/data/level_data.h"
#include "tests/ui/ui_world.h"

namespace dash::test {
namespace {

TEST_F(UiWorld, LevelDataLaysOutAndWiresAPanel) {
  const auto dir = TempDir();
  std::ofstream(dir / "build.json") << R"({"scenes": ["ui.json"]})";
  std::ofstream(dir / "ui.json") << R"({"objects": [
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920],
                                       "matchWidthOrHeight": 0, "sortOrder": 1}],
     "children": [
      {"name": "Panel",
       "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                       "anchoredPosition": [0, 0], "sizeDelta": [0, 600]},
                      {"type": "CanvasGroup", "alpha": 0.5},
                      {"type": "Image", "color": [0, 0, 0, 0.5], "sprite": "panel", "fillAmount": 7,
                       "fillMethod": "Radial", "fillOrigin": 2, "fillClockwise": false}],
       "children": [
        {"name": "Start",
         "components": [{"type": "UiRect", "anchoredPosition": [0, 0], "sizeDelta": [300, 120]},
                        {"type": "Image", "raycastTarget": true},
                        {"type": "Button", "interactable": true, "pressedTint": [0.5, 0.5, 0.5, 1],
                         "onClick": [{"target": "@Probe", "call": "UiProbe.Note", "arg": "start"}]}],
         "children": [{"name": "Caption", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "GO", "fontSize": 60, "alignment": "MiddleCenter", "color": [1, 1, 0, 1]}]}]},
        {"name": "Push",
         "components": [{"type": "UiRect", "anchoredPosition": [0, -200], "sizeDelta": [800, 80]},
                        {"type": "Image"},
                        {"type": "Slider", "minValue": -1, "maxValue": 1, "value": 5, "wholeNumbers": false,
                         "direction": "LeftToRight",
                         "onValueChanged": [{"target": "@Probe", "call": "UiProbe.Take"},
                                            {"target": "@Probe", "call": "UiProbe.Take", "arg": 0.25}],
                         "onRelease": [{"target": "@Probe", "call": "UiProbe.Note", "arg": "let go"}]}]}
       ]}
     ]}
  ]})";
  LevelData levels;
  std::string error;
  ASSERT_TRUE(levels.Open(dir.string(), error)) << error;
  engine.SetSceneSource(&levels);
  ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
  probe = engine.FindObjectOfType<UiProbe>();

  auto* panel = engine.FindByName("Panel")->GetComponent<Image>();
  EXPECT_EQ(panel->FillAmount(), 1);  // kept within 0 to 1
  EXPECT_EQ(panel->fillMethod, FillMethod::Radial);
  EXPECT_EQ(panel->sprite, "panel");
  auto* slider = engine.FindByName("Push")->GetComponent<Slider>();
  EXPECT_EQ(slider->Value(), 1);  // kept within its range
  auto* caption = engine.FindByName("Caption")->GetComponent<Text>();
  EXPECT_EQ(caption->alignment, TextAlignment::MiddleCenter);

  ui->Layout();
  EXPECT_EQ(panel->ScreenRect(), (Rect{{0, 0}, {1080, 600}}));
  EXPECT_EQ(panel->DisplayColor().a, 0.25f);  // the group's alpha times the image's
  EXPECT_EQ(caption->ScreenRect(), (Rect{{390, 240}, {300, 120}}));

  // A tap on the caption presses the button under it; the slider's change passes the value to the
  // call written without an argument, while the other keeps its own.
  Vec2 start;
  ASSERT_TRUE(ui->LocateElement("Caption", start));
  input->PointerDown(start);
  Step();
  input->PointerUp(start);
  Step();
  input->PointerDown({540, 100});  // the slider's middle: value 0
  Step();
  input->PointerUp({540, 100});
  Step();
  EXPECT_EQ(probe->Joined(), "start v0 v0.25 let go");
}

}  // namespace
}  // namespace dash::test
