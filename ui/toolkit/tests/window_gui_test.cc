// Real windows on the X display, whichever host draws them: what they show,
// clicks, dragging, pages, option groups, close requests, typing into native
// fields, button faces, timers.
#include <memory>
#include <string>

#include "ui/toolkit/tests/gui_support.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

TEST_F(WindowGuiTest, ScreenshotsShowBackgroundsAndTextsInPlace) {
  struct TextCheck {
    const char* control;  // where the text is
    Rgb color;            // its colour drawn opaque (alpha 00 in the layout for most)
    int atLeast;          // pixels of that colour inside the control
  };
  struct Case {
    const char* layout;
    int page;
    std::vector<TextCheck> texts;
    toolkit::Rect panel;  // an area of plain background art
    Rgb panelColor;
  } cases[] = {
      {"downloader.xml",
       0,
       {{"btnStart", {0xFF, 0xFB, 0xF5}, 40},
        {"btnBrowse", {0x19, 0x19, 0x19}, 20},
        {"txtPath", {0xDA, 0xDD, 0xDD}, 20}},
       {360, 200, 840, 440},
       {0x0E, 0x14, 0x1A}},  // the web area's empty frame
      {"downloader.xml",
       1,
       {{"_label", {0x78, 0x9D, 0xB3}, 20}},
       {360, 200, 840, 440},
       {0x0E, 0x14, 0x1A}},
      {"settings.xml",
       0,
       {{"btnOK", {0x19, 0x19, 0x19}, 20}, {"txtSpeed", {0xCA, 0xD2, 0xD7}, 5}},
       {300, 100, 360, 110},
       {0x1A, 0x23, 0x2E}},
      {"exit_confirm.xml",
       0,
       {{"btnCancel", {0x19, 0x19, 0x19}, 20}, {"cbLimit", {0xDA, 0xD2, 0xD7}, 40}},
       {300, 150, 560, 165},
       {0x18, 0x21, 0x2B}},
  };
  int shot = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " page " + std::to_string(c.page));
    std::string title = "shot" + std::to_string(++shot);
    LayoutWindow window(c.layout);
    ASSERT_TRUE(window.Create(nullptr, title));
    if (window.HasControl("tools"))
      window.FindControl<toolkit::TabLayout>("tools")->SelectItem(c.page);
    toolkit::Rect at = ShowAt(window, title, 40, 30);
    ASSERT_EQ(at.Width(), window.Document()->PlacedSize().cx);
    Screen screen(at.left, at.top, at.Width(), at.Height());
    ASSERT_TRUE(screen.Ok());
    int panel = screen.Count(at.left + c.panel.left, at.top + c.panel.top, at.left + c.panel.right,
                             at.top + c.panel.bottom, c.panelColor, 12);
    EXPECT_GT(panel, c.panel.Width() * c.panel.Height() * 8 / 10);
    for (const auto& t : c.texts) {
      SCOPED_TRACE(t.control);
      toolkit::Rect r = window.FindControl(t.control)->Pos().Offset(at.left, at.top);
      EXPECT_GE(screen.Count(r.left, r.top, r.right, r.bottom, t.color, 40), t.atLeast);
    }
  }
}

TEST_F(WindowGuiTest, MainWindowShowsOnlyTheFirstPageAndFollowsPageChanges) {
  LayoutWindow window("downloader.xml");
  ASSERT_TRUE(window.Create(nullptr, "pages"));
  toolkit::Rect at = ShowAt(window, "pages", 40, 30);
  auto startText = [&] {
    Screen screen(at.left, at.top, at.Width(), at.Height());
    toolkit::Rect r = window.FindControl("btnStart")->Pos().Offset(at.left, at.top);
    return screen.Count(r.left, r.top, r.right, r.bottom, {0xFF, 0xFB, 0xF5}, 40);
  };
  auto fill = [&] {  // the progress fill's blue at 25 % of the bar
    Screen screen(at.left, at.top, at.Width(), at.Height());
    toolkit::Rect r = window.FindControl("_pgsbar")->Pos().Offset(at.left, at.top);
    return screen.At(r.left + r.Width() / 4, r.top + 16);
  };
  EXPECT_GT(startText(), 40);
  EXPECT_LT(fill().b, 0x40);  // page 1 hidden: no bar

  window.FindControl<toolkit::TabLayout>("tools")->SelectItem(1);
  PumpFor(200ms);
  EXPECT_EQ(startText(), 0);
  Rgb blue = fill();
  EXPECT_GT(blue.b, 0x90);
  EXPECT_GT(blue.b, blue.r + 0x40);

  // The bar shows the matching part of its fill: at 10 % the quarter mark is empty.
  window.FindControl<toolkit::Progress>("_pgsbar")->SetValue(10);
  PumpFor(200ms);
  EXPECT_LT(fill().b, 0x40);

  window.FindControl<toolkit::TabLayout>("tools")->SelectItem(2);
  PumpFor(200ms);
  toolkit::Rect install = window.FindControl("btnInstall")->Pos().Offset(at.left, at.top);
  Screen screen(at.left, at.top, at.Width(), at.Height());
  EXPECT_GT(screen.Count(install.left, install.top, install.right, install.bottom,
                         {0xFF, 0xFB, 0xF5}, 40),
            40);
}

TEST_F(WindowGuiTest, AfterNextPaintWaitsUntilThePictureIsOnScreen) {
  const toolkit::Rect panel{360, 200, 840, 440};  // the web area's empty frame
  LayoutWindow window("downloader.xml");
  ASSERT_TRUE(window.Create(nullptr, "after paint"));
  window.MoveWindow(40, 30);
  auto panelOnScreen = [&] {
    toolkit::Rect r = panel.Offset(Origin(window).left, Origin(window).top);
    Screen screen(r.left, r.top, r.Width(), r.Height());
    return screen.Count(r.left, r.top, r.right, r.bottom, {0x0E, 0x14, 0x1A}, 12);
  };
  auto startText = [&] {
    toolkit::Rect at = Origin(window);
    toolkit::Rect r = window.FindControl("btnStart")->Pos().Offset(at.left, at.top);
    Screen screen(r.left, r.top, r.Width(), r.Height());
    return screen.Count(r.left, r.top, r.right, r.bottom, {0xFF, 0xFB, 0xF5}, 40);
  };

  // Before the window is shown nothing is painted and the task waits.
  int firstRuns = 0, panelSeen = -1;
  window.AfterNextPaint([&] {
    ++firstRuns;
    panelSeen = panelOnScreen();
  });
  PumpFor(300ms);
  EXPECT_EQ(firstRuns, 0);
  window.ShowWindow();
  ASSERT_TRUE(PumpUntil([&] { return firstRuns > 0; }, 5s));
  EXPECT_GT(panelSeen, panel.Width() * panel.Height() * 8 / 10);

  // On a shown window: the change made before asking is on screen when it runs.
  int secondRuns = 0, startSeen = -1;
  window.FindControl<toolkit::TabLayout>("tools")->SelectItem(1);
  window.AfterNextPaint([&] {
    ++secondRuns;
    startSeen = startText();
  });
  ASSERT_TRUE(PumpUntil([&] { return secondRuns > 0; }, 5s));
  EXPECT_EQ(startSeen, 0);
  PumpFor(300ms);  // later paints do not run the tasks again
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(secondRuns, 1);

  // A window that goes before its paint never runs its task.
  LayoutWindow gone("downloader.xml");
  ASSERT_TRUE(gone.Create(nullptr, "gone"));
  bool goneRan = false;
  gone.AfterNextPaint([&] { goneRan = true; });
  gone.ShowWindow();
  gone.DestroyWindow();
  PumpFor(300ms);
  EXPECT_FALSE(goneRan);

  // Without a window (logic tests) there is no paint to wait for.
  LayoutWindow layoutOnly("downloader.xml");
  ASSERT_TRUE(layoutOnly.LoadLayout());
  bool ranAtOnce = false;
  layoutOnly.AfterNextPaint([&] { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce);
}

TEST_F(WindowGuiTest, ClickReachesTheNamedHandlerOnlyForPressAndReleaseOnIt) {
  LayoutWindow window("downloader.xml");
  ASSERT_TRUE(window.Create(nullptr, "clicks"));
  int browsed = 0;
  window.Clicks().Bind("btnBrowse", [&] { ++browsed; });
  toolkit::Rect at = ShowAt(window, "clicks", 40, 30);
  toolkit::Rect browse = window.FindControl("btnBrowse")->Pos().Offset(at.left, at.top);
  toolkit::Rect start = window.FindControl("btnStart")->Pos().Offset(at.left, at.top);
  auto center = [](const toolkit::Rect& r) {
    return Point(r.left + r.Width() / 2, r.top + r.Height() / 2);
  };

  Xdotool("mousemove " + center(browse) + " click 1");
  EXPECT_TRUE(PumpUntil([&] { return browsed == 1; }, 5s));

  // Pressed on one control, released on another: no click anywhere.
  XdotoolAsync("mousemove " + center(start) + " mousedown 1 sleep 0.2 mousemove " + center(browse) +
               " sleep 0.2 mouseup 1");
  PumpFor(1500ms);
  EXPECT_EQ(browsed, 1);
  EXPECT_EQ(CountNotes(window, "click:btnStart"), 0);

  // A disabled button gets no click.
  window.FindControl("btnBrowse")->SetEnabled(false);
  Xdotool("mousemove " + center(browse) + " click 1");
  PumpFor(300ms);
  EXPECT_EQ(browsed, 1);
}

TEST_F(WindowGuiTest, PictureInTheCaptionDragsWhileTheSettingButtonClicks) {
  LayoutWindow window("downloader.xml");
  ASSERT_TRUE(window.Create(nullptr, "drag"));
  int settings = 0;
  window.Clicks().Bind("btnSetting", [&] { ++settings; });
  toolkit::Rect before = ShowAt(window, "drag", 40, 30);

  Xdotool("mousemove " + Point(before.left + 800, before.top + 60) + " click 1");
  EXPECT_TRUE(PumpUntil([&] { return settings == 1; }, 5s));
  EXPECT_EQ(Origin(window), before);

  int x = before.left + 100, y = before.top + 100;
  XdotoolAsync("mousemove " + Point(x, y) + " mousedown 1 sleep 0.3 mousemove " +
               Point(x + 40, y + 20) + " sleep 0.2 mousemove " + Point(x + 120, y + 60) +
               " sleep 0.3 mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return Origin(window).left == before.left + 120; }, 8s));
  PumpFor(500ms);
  toolkit::Rect after;
  ASSERT_TRUE(OnScreen(window, "drag", &after));
  EXPECT_EQ(after.left, before.left + 120);
  EXPECT_EQ(after.top, before.top + 60);
  EXPECT_EQ(settings, 1);
}

TEST_F(WindowGuiTest, ClickingOptionsKeepsExactlyOneOfTheGroupSelected) {
  LayoutWindow window("exit_confirm.xml");
  ASSERT_TRUE(window.Create(nullptr, "options"));
  toolkit::Rect at = ShowAt(window, "options", 40, 30);
  auto* limit = window.FindControl<toolkit::Option>("cbLimit");
  auto* exit = window.FindControl<toolkit::Option>("cbExit");
  auto click = [&](toolkit::Control* c) {
    int before = CountNotes(window, "click:" + c->Name());
    toolkit::Rect r = c->Pos().Offset(at.left, at.top);
    Xdotool("mousemove " + Point(r.left + 30, r.top + 8) + " click 1");
    PumpUntil([&] { return CountNotes(window, "click:" + c->Name()) > before; }, 5s);
  };
  auto tick = [&](toolkit::Control* c) {  // the gold tick of check_Normal.png
    PumpFor(100ms);
    toolkit::Rect r = c->Pos().Offset(at.left, at.top);
    Screen screen(r.left, r.top, 14, r.Height());
    return screen.Count(r.left, r.top, r.left + 14, r.bottom, {0xFF, 0xD2, 0x7A}, 40);
  };
  EXPECT_TRUE(limit->IsSelected());
  EXPECT_GT(tick(limit), 3);
  EXPECT_EQ(tick(exit), 0);

  click(exit);
  EXPECT_TRUE(exit->IsSelected());
  EXPECT_FALSE(limit->IsSelected());
  EXPECT_EQ(tick(limit), 0);
  EXPECT_GT(tick(exit), 3);
  EXPECT_EQ(window.notes, (std::vector<std::string>{"selectchanged:cbExit", "click:cbExit"}));

  window.notes.clear();
  click(exit);  // clicking the selected one keeps it
  EXPECT_TRUE(exit->IsSelected());
  EXPECT_EQ(window.notes, (std::vector<std::string>{"click:cbExit"}));
  click(limit);
  EXPECT_TRUE(limit->IsSelected());
  EXPECT_FALSE(exit->IsSelected());
}

TEST_F(WindowGuiTest, CloseRequestsGoToTheWindowAndEscapeIsSwallowedInDialogs) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "main"));
  main.closeOnRequest = false;
  ShowAt(main, "main", 40, 30);
  RequestClose(main);
  PumpFor(200ms);
  EXPECT_EQ(main.closeRequests, 1);
  EXPECT_TRUE(main.IsWindow());

  LayoutWindow dialog("settings.xml");
  ASSERT_TRUE(dialog.Create(&main, "dialog"));
  ShowAt(dialog, "dialog", 100, 100);
  EXPECT_TRUE(PressEscape(dialog, "dialog"));
  PumpFor(300ms);
  EXPECT_TRUE(dialog.IsWindow());

  // The close request of a dialog: closed with result 0 by default.
  main.closeOnRequest = true;
  RequestClose(dialog);
  EXPECT_TRUE(PumpUntil([&] { return !dialog.IsWindow(); }, 2s));
  EXPECT_EQ(dialog.finalMessages, 1);
  EXPECT_EQ(dialog.ModalResult(), 0);
}

TEST_F(WindowGuiTest, TypingIntoEditsReachesTheControlsUnlessReadOnly) {
  LayoutWindow dialog("settings.xml");
  ASSERT_TRUE(dialog.Create(nullptr, "typing"));
  toolkit::Rect at = ShowAt(dialog, "typing", 40, 30);
  auto typeInto = [&](toolkit::Control* edit, const std::string& text) {
    toolkit::Rect r = edit->Pos().Offset(at.left, at.top);
    XdotoolAsync("mousemove " + Point(r.left + r.Width() / 2, r.top + r.Height() / 2) +
                 " click 1 sleep 0.3 key End shift+Home sleep 0.1 type " + text);
  };
  auto* speed = dialog.FindControl<toolkit::Edit>("txtSpeed");
  typeInto(speed, "200");
  EXPECT_TRUE(PumpUntil([&] { return speed->Text() == "200"; }, 8s)) << speed->Text();
  EXPECT_GE(CountNotes(dialog, "textchanged:txtSpeed"), 1);

  auto* upload = dialog.FindControl<toolkit::Edit>("txtSpeed2");
  upload->SetReadOnly(true);
  typeInto(upload, "77");
  PumpFor(2s);
  EXPECT_EQ(upload->Text(), "0");

  // Text set by the window's logic shows in the native field.
  upload->SetText("1500");
  PumpFor(200ms);
  Screen screen(at.left, at.top, at.Width(), at.Height());
  toolkit::Rect r = upload->Pos().Offset(at.left, at.top);
  EXPECT_GT(screen.Count(r.left, r.top, r.right, r.bottom, {0xCA, 0xD2, 0xD7}, 40), 20);

  auto* combo = dialog.FindControl<toolkit::Combo>("cbProxy");
  combo->AddItem("不使用代理服务器");
  EXPECT_TRUE(combo->SelectItem(0));
  EXPECT_EQ(combo->Text(), "不使用代理服务器");
}

TEST_F(WindowGuiTest, ButtonsShowTheirHoverAndPushedImages) {
  LayoutWindow window("downloader.xml");
  ASSERT_TRUE(window.Create(nullptr, "states"));
  toolkit::Rect at = ShowAt(window, "states", 40, 30);
  toolkit::Control* start = window.FindControl("btnStart");
  toolkit::Rect r = start->Pos().Offset(at.left, at.top);
  auto sample = [&] {  // a spot of the face beside the text
    PumpFor(200ms);
    Screen screen(r.left, r.top, r.Width(), r.Height());
    return screen.At(r.left + 6, r.top + r.Height() - 8);
  };
  auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  std::string middle = Point(r.left + 20, r.top + 18);

  Rgb normal = sample();
  Xdotool("mousemove " + middle);
  Rgb hover = sample();
  EXPECT_TRUE(start->State() & toolkit::kStateHot);
  Xdotool("mousedown 1");
  Rgb pushed = sample();
  EXPECT_TRUE(start->State() & toolkit::kStatePushed);
  Xdotool("mousemove 1200 1000 mouseup 1");
  Rgb after = sample();
  EXPECT_EQ(start->State(), 0u);
  start->SetEnabled(false);
  Rgb disabled = sample();

  EXPECT_FALSE(same(normal, hover));
  EXPECT_FALSE(same(hover, pushed));
  EXPECT_FALSE(same(normal, pushed));
  EXPECT_FALSE(same(normal, disabled));
  EXPECT_TRUE(same(normal, after));
  EXPECT_LT(std::abs(disabled.r - disabled.b), 24);  // grey, not orange
}

TEST_F(WindowGuiTest, TimersTickUntilKilledAndStopWithTheWindow) {
  auto window = std::make_unique<LayoutWindow>("exit_confirm.xml");
  EXPECT_FALSE(window->SetTimer(1, 20ms, [] {}));  // no window yet
  ASSERT_TRUE(window->Create(nullptr, "timers"));
  int fast = 0, replaced = 0, once = 0;
  ASSERT_TRUE(window->SetTimer(1, 20ms, [&] { ++fast; }));
  ASSERT_TRUE(window->SetTimer(2, 20ms, [&] {
    if (++once == 1) window->KillTimer(2);  // a timer may stop itself
  }));
  EXPECT_TRUE(PumpUntil([&] { return fast >= 3; }, 5s));
  PumpFor(200ms);
  EXPECT_EQ(once, 1);

  ASSERT_TRUE(window->SetTimer(1, 20ms, [&] { ++replaced; }));  // same id: replaced
  int fastBefore = fast;
  EXPECT_TRUE(PumpUntil([&] { return replaced >= 2; }, 5s));
  EXPECT_EQ(fast, fastBefore);

  window->DestroyWindow();
  int replacedBefore = replaced;
  PumpFor(200ms);
  EXPECT_EQ(replaced, replacedBefore);
}

}  // namespace
}  // namespace guitest
