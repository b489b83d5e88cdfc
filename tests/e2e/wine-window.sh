#!/bin/sh
# Tamrivex.exe under Wine in a private X server, one case a run: where the
# window sits, what it draws under the default scheme, a dark scheme and at
# 120 and 144 DPI, the form and the whole fortune at message fonts of 12, 18
# and 24 px (one changed while open, one too large for the screen), lines'
# ink apart, the menus of the labels and of the title bar, what a screen
# reader gets over MSAA (and, in-process, that its answer is one COM object)
# and UI Automation, the keyboard, how it ends, the message box when its
# window cannot be made, the whole frame on an 800 x 600 screen at 192 DPI,
# the user's size kept on small screens (60 px on 1024 x 768, 36 px on 800 x 600),
# and the accessible answers held past the window's end.
# Each case runs in a prefix of its own made from the one in WINEPREFIX (made
# once per run by the test command; see use_prefix_copy in lib.sh), on a
# wineserver and an X server of its own, so cases run side by side and what
# one sets (DPI, colours, fonts) never reaches another nor the prefix itself. The cases are the case_ functions
# below; CTest runs each as WineWindow.<case> (tests/CMakeLists.txt reads
# them from here), within 180 s or the time a case's line gives.
# Usage: wine-window.sh CASE TAMRIVEX.EXE X11-HELPER OUTPUT-DIR WIN32-HELPER.EXE REFUSE-WINDOW.DLL
set -eu
wine_case=$1 exe=$2 X11_HELPER=$3 out=$4 helper=$5 refuse=$6
. "$(dirname "$0")/lib.sh"
MENU_GRABS_KEYBOARD=no # Wine's menu loop reads the keys of the focused window
: "${WINEPREFIX:?set WINEPREFIX to a prefix made with wineboot}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# A Wine session of its own: Wine's desktop process belongs to the X server
# it first met, so a fresh wineserver for this X server, ended with it. It
# stays up between programs, on the real clock: a server that a program run
# at a faked moment started would time the later ones by that moment (Wine
# 10 then never shows a window started in 1601 after one started in 9999).
new_session() {
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p
}
# As Windows links its UI fonts to a Japanese face for the glyphs they lack,
# so that a menu in the system's menu font shows Japanese.
fontlink='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
decorated='HKCU\Software\Wine\X11 Driver'

colours='HKCU\Control Panel\Colors'
desktop='HKCU\Control Panel\Desktop'
# The DPI, as Windows' display settings keep it. Wine 10 gives a monitor the
# DPI read when its desktop process starts (Wine 8 read it in every process):
# a new one counts from the next Wine session, as on Windows from the next
# sign-in.
set_dpi() {
    wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    new_session
}

# The form's twips at the DPI it is laid out at, as pixels (96 DPI pixels
# are 15 twips).
at_dpi() { echo $(( ($1 * 15 * layout + 720) / 1440 )); }

# expect_apart X Y WIDTH HEIGHT NAME: the label in that box of $shot shows
# as many bands of ink as expect_whole last read lines, with at least one
# row between them where no pixel is half covered (grey halfway to black).
expect_apart() {
    _rows=$(ink_rows "$shot" "$1" "$2" "$3" "$4")
    [ "$(bands_in "$_rows")" = "$_lines" ] ||
        fail "$5: $_lines lines whose ink touches (rows with ink: $_rows)"
    _gaps=$(echo "$_rows" | sed 's/^0*//; s/0*$//' | grep -o '0*' | awk '{ print length }' |
        paste -sd, -)
    echo "$5: $_lines lines, rows clear between them: ${_gaps:-none, one line}"
}

# expect_one_left_edge NAME: in $shot, the verdict's ink and the attributes'
# start within a pixel of each other, from their boxes' one left edge.
expect_one_left_edge() {
    _edge1=$(first_ink_column "$shot" "$l1x" "$l1y" "$l1w" "$l1h")
    _edge2=$(first_ink_column "$shot" "$l2x" "$l2y" "$l2w" "$l2h")
    { [ $(( _edge1 - _edge2 )) -le 1 ] && [ $(( _edge2 - _edge1 )) -le 1 ]; } ||
        fail "$1: the verdict's ink starts $_edge1 px in, the attributes' $_edge2 px"
    echo "$1: ink $_edge1 and $_edge2 px in from the labels' left edge"
}

# The labels' boxes as the window placed them (where the screen is too
# narrow for the form they grow taller than the form's proportions): sets
# l1x l1y l1w l1h and l2x l2y l2w l2h, and message_em, the message font's em
# as the program reads it at its window's DPI.
boxes_as_placed() {
    _frame=$(wine "$helper" frame | tr -d '\r')
    _box() { echo "$_frame" | sed -n "s/^$1 \(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/p"; }
    read -r l1x l1y l1w l1h <<BOX
$(_box label1)
BOX
    read -r l2x l2y l2w l2h <<BOX
$(_box label2)
BOX
    [ -n "$l2h" ] || fail "no labels' boxes from the helper: $_frame"
    message_em=$(echo "$_frame" | sed -n 's/^message-font //p')
}

# whole_at_least X Y W H LENGTH EM NAME: the label in that box of $shot reads
# whole at some em from EM (the message font's) down to 0.8 of it; says which.
whole_at_least() {
    _em=$6
    while [ $(( _em * 10 )) -ge $(( $6 * 8 )) ]; do
        read -r _lines _characters _last <<READ
$(/usr/bin/python3 "$(dirname "$0")/../tools/read-label.py" "$shot" "$1" "$2" "$3" "$4" "$_em")
READ
        [ "$_characters $_last" = "$5 stop" ] && break
        _em=$(( _em - 1 ))
    done
    [ $(( _em * 10 )) -ge $(( $6 * 8 )) ] ||
        fail "$7: not read whole at any em from $6 px down to 0.8 of it ($shot)"
    echo "$7: $_lines lines, whole at $_em px of the message font's $6 px ($3 x $4 box)"
}

# The program's top-level X windows (its window, menus, tooltips), as xwininfo
# lists them: "WIDTHxHEIGHT+X+Y" each; not Wine's 1 x 1 helper windows.
popups_now() {
    xwininfo -root -children | grep -F '("tamrivex.exe"' |
        sed -n 's/.*  \([0-9]*x[0-9]*+-\{0,1\}[0-9]*+-\{0,1\}[0-9]*\)  .*/\1/p' |
        grep -v '^1x1+' | sort
}
# opened_menu BEFORE: the geometry of the popup that was not in BEFORE.
opened_menu() { popups_now | grep -vxF "$1" | head -n 1; }

# menu_whole X Y EM: a right click there opens the copy menu, its item whole
# in a menu font of EM px: "コピー(C)" and "Ctrl+C" as two runs of ink (a gap
# of half an em or more between them, none inside), inside the menu's border,
# the first at least three ems and a half wide (three kana and "(C)").
menu_whole() {
    _shown_before=$(popups_now)
    opening_menu xdotool mousemove "$1" "$2" click 3
    _menu=$(opened_menu "$_shown_before")
    case $_menu in
    *x*+*+*) ;;
    *) fail "$3 px: no menu to be seen (new windows: $_menu)" ;;
    esac
    _shot="$out/wine-menu-$3px.png"
    import -window root "$_shot"
    xdotool key Escape
    # Inside the menu's border: the columns that hold a half-covered pixel.
    _w=${_menu%%x*} _rest=${_menu#*x}
    _h=${_rest%%+*} _at=${_rest#*+}
    _columns=$(convert "$_shot" -crop "$(( _w - 6 ))x$(( _h - 6 ))+$(( ${_at%+*} + 3 ))+$(( ${_at#*+} + 3 ))" \
        +repage -colorspace gray -threshold 50% -negate -scale "$(( _w - 6 ))x1!" -depth 8 txt:- |
        tail -n +2 | grep -o '#[0-9A-F]*' | sed 's/^#0*$/0/; s/^#.*/1/' | tr -d '\n')
    read -r _runs _first _gap _lead _trail <<RUNS
$(echo "$_columns" | awk -v em="$3" '{
        lead = match($0, /1/) - 1; s = substr($0, lead + 1); sub(/0*$/, "", s)
        trail = length($0) - lead - length(s); runs = 1; first = 0; gap = 0; n = 0
        for (i = 1; i <= length(s); i++) {
            if (substr(s, i, 1) == "0") { n++; continue }
            if (n * 2 >= em) { if (runs == 1) { first = i - n - 1; gap = n } runs++ }
            n = 0
        }
        print runs, first, gap, lead, trail }')
RUNS
    { [ "$_runs" = 2 ] && [ "$_first" -ge $(( $3 * 7 / 2 )) ] && [ "$_lead" -ge 2 ] &&
        [ "$_trail" -ge 2 ]; } || fail "$3 px: the menu's item is not whole ($_runs runs of ink, \
the first $_first px wide, $_lead and $_trail px from the menu $_menu's sides; see $_shot)"
    echo "$3 px: the menu's item whole, $_first px then $_gap px to its shortcut, in a menu $_menu"
}

# run_case NAME WINDOW-COLOUR X Y WIDTH HEIGHT LAYOUT-DPI [MOMENT]
run_case() {
    name=$1 window=$2 want="$3,$4 ${5}x$6" layout=$7 moment=${8:-}
    shot="$out/wine-$name.png"
    # Boxes on the screen at the layout DPI: Label1 (480,480 5415x375 twips)
    # and Label2 (480,1080 5415x735).
    l1x=$(( $3 + $(at_dpi 32) )) l1y=$(( $4 + $(at_dpi 32) )) l1w=$(at_dpi 361) l1h=$(at_dpi 25)
    l2x=$l1x l2y=$(( $4 + $(at_dpi 72) )) l2w=$l1w l2h=$(at_dpi 49)

    if [ -n "$moment" ]; then
        sh "$AT_MOMENT" "$moment" wine "$exe" &
    else
        wine "$exe" &
    fi
    pid=$!
    # A new prefix's first program reads every font in the system first.
    wid=$(wait_for_window Orvenza 90) || fail "$name: no window titled Orvenza"
    x=$(window_field "$wid" "Absolute upper-left X")
    y=$(window_field "$wid" "Absolute upper-left Y")
    w=$(window_field "$wid" "Width")
    h=$(window_field "$wid" "Height")
    [ "$x,$y ${w}x$h" = "$want" ] || fail "$name: client area at $x,$y ${w}x$h, want $want"

    for _ in $(seq 50); do
        import -window root "$shot"
        [ "$(pixel "$shot" $(( $3 + 3 )) $(( $4 + 3 )))" = "$window" ] &&
            [ "$(pixel "$shot" "$l2x" "$l2y")" = "#FFFFFF" ] &&
            [ "$(ink "$shot" "$l2x" "$l2y" "$l2w" "$l2h" '#FFFFFF')" -gt 100 ] && break
        sleep 0.1
    done
    [ "$(pixel "$shot" $(( $3 + 3 )) $(( $4 + 3 )))" = "$window" ] || fail "$name: window not $window"
    [ "$(pixel "$shot" "$l1x" $(( l1y + l1h - 1 )))" = "$window" ] || fail "$name: Label1 not $window"
    [ "$(pixel "$shot" $(( l2x + l2w - 1 )) $(( l2y + l2h - 1 )))" = "#FFFFFF" ] ||
        fail "$name: Label2 not white"
    [ "$(ink "$shot" "$l1x" "$l1y" "$l1w" "$l1h" "$window")" -gt 50 ] || fail "$name: no text in Label1"
    # Label2's text must be dark on its white box, whatever the scheme.
    dark=$(convert "$shot" -crop "${l2w}x$l2h+$l2x+$l2y" +repage -colorspace gray -depth 8 txt:- |
        grep -c 'gray([0-6][0-9]\?)\|#[0-3][0-9A-F][0-3][0-9A-F][0-3][0-9A-F]' || true)
    [ "$dark" -gt 50 ] || fail "$name: Label2's text is not dark enough to read on white"

    ${AFTER_SHOT:-true}
    "$X11_HELPER" close "$wid"
    # Without a window manager Wine waits up to a few seconds for a
    # confirmation of the unmap that never comes.
    wait_for_exit "$pid"
    status=$STATUS
    [ "$status" = 0 ] || fail "$name: exit status $status"
    echo "$name: client area $x,$y ${w}x$h, exit status 0"
}

case_scheme_default() {
    run_case default "#FFFFFF" 145 200 419 136 96
}

case_scheme_navy() {
    wine reg add "$colours" /v Window /t REG_SZ /d "0 0 128" /f >/dev/null
    wine reg add "$colours" /v WindowText /t REG_SZ /d "255 255 0" /f >/dev/null
    run_case navy "#000080" 145 200 419 136 96
}

case_dpi_144() {
    set_dpi 144
    # Twips scale exactly: 145.5 × 1.5 and 419 × 1.5 round up.
    run_case 144dpi "#FFFFFF" 218 300 629 204 144
}

# Verdict 4 and attribute 1 at 96 DPI: the whole verdict in two lines; no
# tooltip over a text shown whole; the fortune copied by Ctrl+C, Ctrl+Insert,
# the menu, and from the keyboard with Shift+F10 or the Menu key and Return
# (Wine gives X the text with LF); over MSAA a dialog named Orvenza
# described by the fortune.
readable() {
    expect_whole "$shot" "$l1x" "$l1y" "$l1w" "$l1h" 10 68 "verdict 4"
    below() { convert "$1" -crop "420x80+$l1x+$(( $2 + 14 ))" +repage -depth 8 rgb:- | md5sum; }
    # (Fixed waits: what is checked is that no tooltip comes, and an absence
    # cannot be polled for; Wine shows one after 0.5 s.)
    hover() { # hover X Y FILE: the pointer resting there, then a screenshot
        xdotool mousemove 600 700 && sleep 0.5 && xdotool mousemove "$1" "$2" && sleep 0.2 &&
            xdotool mousemove "$(( $1 + 2 ))" "$(( $2 + 1 ))" && sleep 1.5 && import -window root "$3"
    }
    for label in 1 2; do
        [ $label = 1 ] && y=$(( l1y + 8 )) || y=$(( l2y + 8 ))
        hover 300 "$y" "$out/wine-tooltip-label$label.png" || fail "the pointer could not rest over Label$label"
        [ "$(below "$out/wine-tooltip-label$label.png" "$y")" = "$(below "$shot" "$y")" ] ||
            fail "a tooltip over Label$label, whose text shows whole"
    done
    xdotool mousemove 600 700

    want="ぎりぎりの吉　始め凶にして後吉。時間的には遅く最低ラインで望みが叶います。ただし、「もたつき」の意味があるので、急ぐような場合は凶です。
数字は１、６。人物は目上の人。方角は東。身体は頭、肝臓。場所は平地。"
    copies_by "$wid" "$want" Ctrl+C ctrl+c
    copies_by "$wid" "$want" Ctrl+Insert ctrl+Insert
    copies_by "$wid" "$want" "Shift+F10, Return" shift+F10 Return
    copies_by "$wid" "$want" "Menu, Return" Menu Return
    printf 'none' | xclip -selection clipboard
    menu_copy 300 $(( l2y + 20 ))
    [ "$(clipboard)" = "$want" ] || fail "the menu copied: $(clipboard)"
    echo "the menu: copied"

    # Its two texts as children, the verdict first, as they read.
    msaa=$(wine "$helper" msaa | tr -d '\r')
    [ "$msaa" = "18|Orvenza|$want
2 children
$want" ] || fail "over MSAA: $msaa"
    echo "over MSAA: a dialog (role 18) named Orvenza, described by the fortune, with its two texts, the verdict first"
    # Narrator's way in: a Window (50032) that is a dialog, named Orvenza,
    # whose full description and help text are the fortune; by UI
    # Automation's own client functions, and by IUIAutomation where the
    # system has it.
    uia=$(wine "$helper" uia | tr -d '\r')
    [ "$uia" = "50032|Orvenza|true
$want
$want" ] || fail "over UI Automation: $uia"
    echo "over UI Automation: a Window (50032) named Orvenza, IsDialog true, the fortune as full description and help text"
    client=$(wine "$helper" uia-client | tr -d '\r')
    if [ "${client#CUIAutomation: }" != "$client" ]; then
        echo "IUIAutomation: none here ($client): read by UiaNodeFromHandle alone"
    else
        read -r how <<HOW
$client
HOW
        [ "${client#"$how"
}" = "ControlType: 50032
IsDialog: true
Name: Orvenza
FullDescription: $want
HelpText: $want" ] || fail "IUIAutomation: $client"
        case $how in
        *0x00000000) echo "IUIAutomation: ElementFromHandle gives a Window (50032), IsDialog true, Orvenza, the fortune as full description and help text" ;;
        *) echo "IUIAutomation: $how (refused), so read by GetCurrentPropertyValueEx: a Window (50032), IsDialog true, Orvenza, the fortune as full description and help text" ;;
        esac
    fi
    expect_icons "$wid" "32 x 32, 16 x 16" "96 DPI"
}
# The icons a taskbar and a title bar get (Wine hands the window's large and
# small icons to X), in the sizes of the DPI.
expect_icons() {
    icons=$(xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -d '()' |
        sed 's/^Icon //' | paste -sd, | sed 's/,/, /g')
    [ "$icons" = "$2" ] || fail "icons at $3: $icons; want $2"
    echo "icons at $3: $icons"
}

case_copy_and_accessibility() {
    wine "$helper" message-font 12 >/dev/null
    # A client that listens for windows opening anywhere on the desktop before
    # the program starts, as Narrator does.
    wine "$helper" uia-opened 20 >"$out/uia-opened.txt" 2>&1 &
    listener=$!
    for _ in $(seq 200); do
        grep -q . "$out/uia-opened.txt" && break
        sleep 0.1
    done
    AFTER_SHOT=readable run_case readable "#FFFFFF" 145 200 419 136 96 "2007-02-09 10:00:00"
    wait_for_exit "$listener" 30
    opened=$(tr -d '\r' <"$out/uia-opened.txt")
    case $opened in
    "CUIAutomation: "*)
        [ "$STATUS" = 3 ] || fail "IUIAutomation: exit status $STATUS: $opened"
        echo "IUIAutomation's events: none here ($opened)" ;;
    "listening
WindowOpened: Orvenza")
        echo "IUIAutomation: a handler for windows opening, added before the program started, saw Orvenza open" ;;
    "listening
WindowOpened: none within"*)
        # AddAutomationEventHandler took the handler, but this Wine raises no
        # such event for a Win32 window (Windows does, from the window's
        # showing, for every top-level window).
        [ "$STATUS" = 0 ] || fail "IUIAutomation's events: exit status $STATUS: $opened"
        echo "IUIAutomation's events: AddAutomationEventHandler S_OK, but no WindowOpened event came within 20 s" ;;
    *) fail "IUIAutomation's events: $opened" ;;
    esac
}

# Escape closes the window and ends the program with status 0.
case_escape() {
    sh "$AT_MOMENT" "2007-02-09 10:00:00" wine "$exe" &
    pid=$!
    wid=$(wait_for_window Orvenza 90) || fail "no window titled Orvenza"
    xdotool windowfocus --sync "$wid" key Escape
    wait_for_exit "$pid"
    status=$STATUS
    [ "$status" = 0 ] || fail "after Escape: exit status $status"
    echo "Escape: closed, exit status 0"
}

# The form at the message fonts of Windows' 100, 150 and 200 % text, laid out
# at 96, 144 and 192 DPI; the whole fortune read off the pixels, verdicts 4,
# 7 and 1 in the ems given, every line's ink a row or more from the next,
# lines broken between phrases where such a set fits and 、「 half an em
# apart (expect_breaks); the menu's item whole in a menu font of that size
# too.
# font|layout DPI|client width|height|verdict 4's em|verdict 7's|verdict 1's
message_font_case() {
    sizes=$1
    IFS='|' read -r font dpi width height em4 em7 em1 <<SIZES
$sizes
SIZES
    wine "$helper" message-font "$font" >/dev/null
    wine "$helper" menu-font "$font" >/dev/null
    for reading in "2007-02-09 10:00:00|4|68|34|$em4|1" "2000-01-01 00:30:00|7|64|39|$em7|5" \
        "2007-02-05 14:20:00|1|55|39|$em1|10"; do
        IFS='|' read -r moment verdict length1 length2 em attribute <<READING
$reading
READING
        # shellcheck disable=SC2317 # called by run_case, through AFTER_SHOT
        check_whole() {
            expect_whole "$shot" "$l1x" "$l1y" "$l1w" "$l1h" "$em" "$length1" "$font px, verdict $verdict"
            expect_apart "$l1x" "$l1y" "$l1w" "$l1h" "$font px, verdict $verdict"
            expect_whole "$shot" "$l2x" "$l2y" "$l2w" "$l2h" "$em" "$length2" "$font px, its attributes"
            expect_apart "$l2x" "$l2y" "$l2w" "$l2h" "$font px, its attributes"
            expect_breaks "$shot" "$l1x" "$l1y" "$l1w" "$l1h" "$em" "$verdict" "$font px, verdict $verdict's breaks"
            expect_breaks "$shot" "$l2x" "$l2y" "$l2w" "$l2h" "$em" $(( attribute + 7 )) \
                "$font px, its attributes' breaks"
            expect_one_left_edge "$font px, verdict $verdict"
            # Set at the default 12 px, attributes in two lines get leading.
            { [ "$em" != 12 ] || [ "$_lines" != 2 ]; } ||
                expect_leading "$shot" "$l2x" "$l2y" "$l2w" "$l2h" "$font px, its attributes"
            [ "$verdict" != 1 ] || menu_whole "$l2x" "$(( l2y + l2h / 2 ))" "$font"
        }
        AFTER_SHOT=check_whole run_case "font$font-verdict$verdict" "#FFFFFF" 145 200 "$width" \
            "$height" "$dpi" "$moment"
    done
}

case_font_12() { # 240 s
    message_font_case "12|96|419|136|10|11|12"
}

case_font_18() { # 240 s
    message_font_case "18|144|629|204|15|16|18"
}

case_font_24() { # 240 s
    message_font_case "24|192|838|272|21|22|24"
}

# Changed while open from 12 to 18 px: the window gets WM_SETTINGCHANGE and
# lays the form out again from its corner, kept on the screen. Wine 8 keeps
# system parameters per process once read, so the running program still
# reads 12 px and keeps its size; what shows the layout ran is the window,
# first dragged half off the screen's right edge, coming back inside it.
# Verdict 1 stays whole at 12 px there.
changed_while_open() {
    wine "$helper" move-window 800 150 >/dev/null || fail "the window could not be moved"
    moved=
    for _ in $(seq 100); do
        [ "$(window_field "$wid" "Absolute upper-left X")" -gt 750 ] && moved=yes && break
        sleep 0.05
    done
    [ -n "$moved" ] || fail "the window was not moved to 800, 150"
    y0=$(window_field "$wid" "Absolute upper-left Y")
    wine "$helper" message-font 18 >/dev/null
    for _ in $(seq 100); do
        x=$(window_field "$wid" "Absolute upper-left X") w=$(window_field "$wid" "Width")
        [ $(( x + w )) -le 1024 ] && break
        sleep 0.05
    done
    y=$(window_field "$wid" "Absolute upper-left Y") h=$(window_field "$wid" "Height")
    { [ $(( x + w )) -le 1024 ] && [ $(( x + w )) -ge 1014 ] && [ "$y" = "$y0" ]; } ||
        fail "after the font changed, the client area is at $x,$y ${w}x$h: not back inside the screen"
    echo "changed to 18 px: the client area back at $x,$y ${w}x$h, inside the screen"
    shot="$out/wine-font-changed-after.png"
    import -window root "$shot"
    expect_whole "$shot" $(( x + 32 )) $(( y + 32 )) 361 25 12 55 "changed to 18 px, verdict 1"
    expect_whole "$shot" $(( x + 32 )) $(( y + 72 )) 361 49 12 39 "changed to 18 px, its attributes"
}
case_font_changed_while_open() {
    wine "$helper" message-font 12 >/dev/null
    AFTER_SHOT=changed_while_open run_case "font-changed" "#FFFFFF" 145 200 419 136 96 "2007-02-05 14:20:00"
}

# At 120 DPI (boxes 451 x 31 and 451 x 61, a floor of 13 px) verdict 4 takes
# 13 px: two lines, their ink apart, whole.
at_120dpi() {
    expect_whole "$shot" "$l1x" "$l1y" "$l1w" "$l1h" 13 68 "120 DPI, verdict 4"
    expect_apart "$l1x" "$l1y" "$l1w" "$l1h" "120 DPI, verdict 4"
    expect_whole "$shot" "$l2x" "$l2y" "$l2w" "$l2h" 13 34 "120 DPI, its attributes"
    expect_apart "$l2x" "$l2y" "$l2w" "$l2h" "120 DPI, its attributes"
    expect_icons "$wid" "40 x 40, 20 x 20" "120 DPI"
}
case_dpi_120() {
    set_dpi 120
    AFTER_SHOT=at_120dpi run_case 120dpi "#FFFFFF" 181 250 524 170 120 "2007-02-09 10:00:00"
}

# 250 % text at 120 DPI (a 30 px message font): a form laid out at 240 DPI
# would be 1048 px wide, more than the screen's 1024. It grows only as far as
# the window, frame included, fits (233 DPI: 1017 px wide and a 3 px border
# each side), moved left from 181 to stay whole on the screen, its labels
# taller where their lines need it; verdict 1 and its attributes show whole
# at 0.8 of the message font at least (Wine 10 reads it as 37 px at 120
# DPI, and its labels take a line more).
case_dpi_120_text_250() {
    set_dpi 120
    large_font_on_small_screen 1024x768 30 "2007-02-05 14:20:00" 55 39 1017
}

# A right click on the title bar opens the window's system menu, not the
# copy menu, which a right click in the client area still opens. (Here Wine
# draws the frame itself: a window manager's title bar would take the click.)
# A menu of this click, closed again: its geometry.
menu_of_click() {
    _shown_before=$(popups_now)
    opening_menu xdotool mousemove "$1" "$2" click 3
    opened_menu "$_shown_before"
    xdotool mousemove 1000 740 click 1 # away from every window: the menu closes
    for _ in $(seq 100); do
        [ "$(popups_now)" = "$_shown_before" ] && return
        sleep 0.05
    done
    fail "the menu opened at $1, $2 did not close"
}
case_title_bar_menu() {
    wine reg add "$decorated" /v Decorated /t REG_SZ /d N /f >/dev/null
    sh "$AT_MOMENT" "2007-02-05 14:20:00" wine "$exe" &
    pid=$!
    wid=$(wait_for_window Orvenza 90) || fail "no window titled Orvenza"
    title_menu=$(menu_of_click 250 190) # the client area starts at 145, 200
    copy_menu=$(menu_of_click 300 260)
    title_height=${title_menu#*x} copy_height=${copy_menu#*x}
    title_height=${title_height%%+*} copy_height=${copy_height%%+*}
    [ "$title_height" -gt $(( 3 * copy_height )) ] ||
        fail "the title bar's menu ($title_menu) is not the system menu; the copy menu is $copy_menu"
    echo "right click on the title bar: a menu of ${title_height} px (the system menu); in the client area: ${copy_height} px (the copy menu)"
    "$X11_HELPER" close "$wid"
    wait_for_exit "$pid"
    [ "$STATUS" = 0 ] || fail "title bar: exit status $STATUS"
}

# Moments the C library's breakdown cannot give: the reading is that of a
# day with the same stem in 2007, at the same hour; the labels drawn alike,
# and the fortune MSAA reads alike. Wine 10 stops a program whose clock is
# before 1970 before its window shows (the window is made, never mapped, and
# its thread answers no message; Wine 8 shows it): there 1601 is left out.
fortune_now() { fortune=$(wine "$helper" msaa | tr -d '\r'); }
case_far_years() { # 300 s
    case $(wine --version) in
    wine-8.*) before_1970=yes ;;
    *) before_1970= ;;
    esac
    for pair in "9999-12-31 12:00:00|2007-02-02 12:00:00" "1601-01-02 12:00:00|2007-02-03 12:00:00" \
        "3001-01-01 12:00:00|2007-02-01 12:00:00"; do
        far=${pair%|*} near=${pair#*|}
        if [ "${far%%-*}" -lt 1970 ] && [ -z "$before_1970" ]; then
            echo "year-${far%%-*}: left out under $(wine --version), which never shows a window whose program's clock is before 1970"
            continue
        fi
        AFTER_SHOT=fortune_now run_case "year-${far%%-*}" "#FFFFFF" 145 200 419 136 96 "$far"
        far_fortune=$fortune
        AFTER_SHOT=fortune_now run_case "year-2007" "#FFFFFF" 145 200 419 136 96 "$near"
        [ "$far_fortune" = "$fortune" ] || fail "at $far the fortune is not that of $near: $far_fortune"
        [ "$(labels_of "$out/wine-year-${far%%-*}.png")" = "$(labels_of "$out/wine-year-2007.png")" ] ||
            fail "at $far the reading drawn is not that of $near"
        # (Two readings that differ: the comparisons above can fail.)
        [ "${far%%-*}" != 9999 ] || late=$far_fortune
        [ "${far%%-*}" != 3001 ] || [ "$late" != "$far_fortune" ] ||
            fail "different readings read alike: the comparison proves nothing"
    done
}

# The MSAA answer is one COM object: QueryInterface through each interface it
# gives comes back to it, and IDispatch callers get its role, name and
# description. (In the helper's own process: across processes COM's proxy
# would make any object look like one.)
case_msaa_identity() {
    identity=$(wine "$helper" msaa-identity | tr -d '\r')
    [ "$identity" = "IUnknown: one object
IDispatch: one object
IAccessible: one object
IEnumVARIANT: one object
IOleWindow: one object
IServiceProvider: one object
Invoke -5006: 18
Invoke -5003: Orvenza
Invoke -5005: 吉
数字は１。" ] || fail "the MSAA answer's identity: $identity"
    echo "over MSAA, in-process: one COM object through its six interfaces; IDispatch gives role 18, Orvenza and the description"
}

# The window's MSAA and UI Automation answers, held (in-process) past the
# window's end, as a client may hold them: while it is open, the fortune
# from both; once it is destroyed, every answer says it is gone
# (RPC_E_DISCONNECTED, UIA_E_ELEMENTNOTAVAILABLE) and reads nothing of it.
# Asked: MSAA's description, name and role, UI Automation's full
# description and host provider.
case_answers_past_the_window() {
    held=$(wine "$helper" after-destruction | tr -d '\r')
    [ "$held" = "while open: 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000, the fortune from both
destroyed: 0x80010108 0x80010108 0x80010108 0x80040201 0x80040201" ] ||
        fail "answers held past the window: $held"
    echo "answers held past the window: the fortune while open; RPC_E_DISCONNECTED and UIA_E_ELEMENTNOTAVAILABLE after"
}

# A window that cannot be made (here a CBT hook, as a faulty shell extension
# hooked into every program may be, refuses it): the message box the other
# start-up failures show, the line on standard error, exit status 1.
case_window_refused() {
    wine "$helper" refusing "$(winepath -w "$refuse")" "$(winepath -w "$exe")" 2>"$out/refused.err" &
    pid=$!
    box=$(wait_for_window Tamrivex 60) || fail "refused window: no message box titled Tamrivex"
    text=$(wine "$helper" message-box | tr -d '\r')
    [ "$text" = "ウィンドウを作成できませんでした。

The window could not be created." ] || fail "refused window: the box says $text"
    # Its icon, text and button drawn on its face (the box is mapped before it
    # is painted).
    for _ in $(seq 50); do
        import -window root "$out/wine-refused.png"
        bx=$(window_field "$box" "Absolute upper-left X") by=$(window_field "$box" "Absolute upper-left Y")
        face=$(pixel "$out/wine-refused.png" $(( bx + 2 )) $(( by + 2 )))
        drawn=$(ink "$out/wine-refused.png" "$bx" "$by" "$(window_field "$box" Width)" \
            "$(window_field "$box" Height)" "$face")
        [ "$drawn" -gt 200 ] && break
        sleep 0.1
    done
    [ "$drawn" -gt 200 ] || fail "refused window: the box shows nothing (see $out/wine-refused.png)"
    xdotool windowfocus --sync "$box" key Return
    wait_for_exit "$pid"
    [ "$STATUS" = 1 ] || fail "refused window: exit status $STATUS"
    tr -d '\r' <"$out/refused.err" | grep -qxF "Tamrivex: The window could not be created." ||
        fail "refused window: standard error: $(cat "$out/refused.err")"
    echo "refused window: a message box in Japanese and English, the line on standard error, exit status 1"
}

# An 800 x 600 screen at 192 DPI: the form at 192 DPI (838 px wide) and its
# frame would not fit, so it is laid out narrower (182 DPI: 794 px), its
# labels taller where their text needs more lines at the message font's
# size, the whole frame, its close button included, inside the work area;
# the fortune's longest verdict whole at no less than 0.8 of that size.
case_small_screen_192dpi() {
    wineserver -k
    stop_x
    XVFB_SCREEN=800x600x24
    start_xvfb
    set_dpi 192
    large_font_on_small_screen 800x600 ""
    echo "$_frame" | grep -qx 'work 0,0 800x600' || fail "800 x 600: the work area: $_frame"
    echo "$_frame" | grep -qx 'dpi 192' || fail "800 x 600: the window's DPI: $_frame"
    # The window's rectangle and, where DWM gives it, its visible frame.
    rects=$(echo "$_frame" | sed -n 's/^\(window\|frame\) \(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\) \([0-9]*\)x\([0-9]*\)$/\2 \3 \4 \5/p')
    [ -n "$rects" ] || fail "800 x 600: no rectangle for the window: $_frame"
    while read -r fx fy fw fh; do
        { [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $(( fx + fw )) -le 800 ] &&
            [ $(( fy + fh )) -le 600 ]; } || fail "800 x 600: the frame runs off the screen: $_frame"
    done <<RECTS
$rects
RECTS
    echo "800 x 600 at 192 DPI: $(echo "$_frame" | paste -sd';' | sed 's/;/; /g'), inside the work area"
    # As it shows with the frame Wine draws itself: the X window is the whole
    # frame, title bar and buttons included, and lies on the screen.
    wine reg add "$decorated" /v Decorated /t REG_SZ /d N /f >/dev/null
    sh "$AT_MOMENT" "2007-02-09 10:00:00" wine "$exe" &
    pid=$!
    wid=$(wait_for_window Orvenza 90) || fail "800 x 600, framed: no window titled Orvenza"
    x=$(window_field "$wid" "Absolute upper-left X") y=$(window_field "$wid" "Absolute upper-left Y")
    w=$(window_field "$wid" Width) h=$(window_field "$wid" Height)
    import -window root "$out/wine-192dpi-800x600-framed.png"
    { [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $(( x + w )) -le 800 ] && [ $(( y + h )) -le 600 ]; } ||
        fail "800 x 600, framed: the window at $x,$y ${w}x$h runs off the screen"
    echo "800 x 600 at 192 DPI, framed by Wine: $x,$y ${w}x$h, on the screen"
    "$X11_HELPER" close "$wid"
    wait_for_exit "$pid"
    [ "$STATUS" = 0 ] || fail "800 x 600, framed: exit status $STATUS"
}

# A large message font on a screen too narrow for the form at its size
# (60 px on 1024 x 768, 36 px on 800 x 600, at 96 DPI): the form as wide as
# the screen allows, its labels taller, so that the text keeps at least 0.8
# of the message font's size in more lines; the whole fortune and the whole
# frame on the screen, the labels' ink at one left edge. Verdict 4 (the
# longest) unless another moment is given; Wine's own message font where
# FONT is empty. Sets _frame (win32-helper frame).
large_font_on_small_screen() { # SCREEN FONT [MOMENT VERDICT'S-LENGTH ATTRIBUTES'-LENGTH CLIENT-WIDTH]
    [ -z "$2" ] || wine "$helper" message-font "$2" >/dev/null
    _at=${2:+$2 px}
    _at=${_at:-its own message font}
    sh "$AT_MOMENT" "${3:-2007-02-09 10:00:00}" wine "$exe" &
    pid=$!
    wid=$(wait_for_window Orvenza 90) || fail "$1 at $_at: no window titled Orvenza"
    shot="$out/wine-small-screen-${2:-own}px-$1.png"
    boxes_as_placed
    for _ in $(seq 50); do
        import -window root "$shot"
        [ "$(ink "$shot" "$l2x" "$l2y" "$l2w" "$l2h" '#FFFFFF')" -gt 100 ] && break
        sleep 0.1
    done
    whole_at_least "$l1x" "$l1y" "$l1w" "$l1h" "${4:-68}" "$message_em" "$1 at $_at, the verdict"
    whole_at_least "$l2x" "$l2y" "$l2w" "$l2h" "${5:-34}" "$message_em" "$1 at $_at, its attributes"
    if [ -n "${6:-}" ]; then
        _client_w=$(window_field "$wid" Width)
        [ "$_client_w" = "$6" ] || fail "$1 at $_at: the client area is $_client_w px wide, want $6"
    fi
    expect_one_left_edge "$1 at $_at"
    screen_w=${1%x*} screen_h=${1#*x}
    window=$(echo "$_frame" | sed -n 's/^window \(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/p')
    read -r fx fy fw fh <<RECT
$window
RECT
    { [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $(( fx + fw )) -le "$screen_w" ] &&
        [ $(( fy + fh )) -le "$screen_h" ]; } || fail "$1 at $_at: the window runs off the screen: $_frame"
    { [ $(( l2y + l2h )) -le $(( fy + fh )) ] && [ $(( l1x + l1w )) -le $(( fx + fw )) ]; } ||
        fail "$1 at $_at: a label runs out of the window: $_frame"
    echo "$1 at $_at: window $fx,$fy ${fw}x$fh on the screen"
    "$X11_HELPER" close "$wid"
    wait_for_exit "$pid"
    [ "$STATUS" = 0 ] || fail "$1 at $_at: exit status $STATUS"
}

case_small_screen_60px() {
    large_font_on_small_screen 1024x768 60
}

case_small_screen_36px() {
    wineserver -k
    stop_x
    XVFB_SCREEN=800x600x24
    start_xvfb
    new_session
    large_font_on_small_screen 800x600 36
}

# The case named first, in a prefix of its own.
case_function=case_$(echo "$wine_case" | tr - _)
command -v "$case_function" >/dev/null || { echo "wine-window.sh: no such case: $wine_case" >&2; exit 2; }
mkdir -p "$out"
use_prefix_copy
new_session
start_xvfb
# (The Japanese face linked to the UI font, as described above.)
wine reg add "$fontlink" /v Tahoma /t REG_MULTI_SZ /d 'ipaexg.ttf,IPAexGothic' /f >/dev/null
"$case_function"
