#!/bin/sh
# The whole fortune at the user's own text size, read off the real window's
# pixels: qt6ct at 9, 11, 16 and 20 pt and KDE's kdeglobals at 10 pt, for
# verdicts 4, 7 and 1. The window grows with the desktop's text (laid out at
# max(96, 8 x em) DPI: twips x that / 1440 pixels), moved left only as far as
# the screen needs; each label shows every character of its text in lines
# whose ink is apart, ending with its "。", never a "…", at no less than 0.8
# of the desktop's em. Then with Noto Sans CJK JP as the only Japanese font,
# a font change while the window is open, the context menu's item at
# 24 pt on two screens, and screens too narrow for the form at the user's
# size. The verdict's and the attributes' ink start at one left edge.
# Usage: whole-fortune.sh PROGRAM X11-HELPER OUTPUT-DIR
set -eu
program=$1 X11_HELPER=$2 out=$3
. "$(dirname "$0")/lib.sh"

start_private_display
private_config_home
mkdir -p "$out"

# The reader must see a cut text for what it is: "…" drawn where "。" would be.
control="$work/control.png"
convert -size 361x25 xc:white -fill black -font "$(fc-match -f '%{file}' IPAexGothic)" -pointsize 10 \
    -draw "text 0,9 'ぎりぎりの吉　始め凶にして後吉。時間的には遅く最低ラインで望みが叶いま'" \
    -draw "text 0,21 'す。ただし、「もたつき」の意味があるので、急ぐような場合は凶で…'" "$control"
! (expect_whole "$control" 0 0 361 25 10 68 control >/dev/null 2>&1) ||
    fail "the reader takes a \"…\" for the end of the text"

pixels() { echo $(( ($1 * $2 + 720) / 1440 )); } # TWIPS DPI

# Starts the program (arguments: the command), waits for its window, and snaps it.
shoot() {
    "$@" >&2 &
    PID=$!
    WID=$(wait_for_window Orvenza) || fail "no window titled Orvenza from: $*"
    snap
}

# Waits for Label2's white box to hold text and screenshots the screen. Sets
# the window's client area X Y W H, and the labels' boxes L1 and L2 ("X Y W H")
# at the layout DPI the width gives. Where the window is taller than that
# (the screen too narrow for the form, the labels take more lines), the
# boxes meet in the middle of the widest clear run of rows between their
# ink: the gap between the labels is wider than any between two lines.
snap() {
    _deadline=$(( $(date +%s) + 10 ))
    while :; do
        X=$(window_field "$WID" "Absolute upper-left X") Y=$(window_field "$WID" "Absolute upper-left Y")
        W=$(window_field "$WID" Width) H=$(window_field "$WID" Height)
        dpi=$(( (W * 1440 - 720 + 6284) / 6285 )) # the layout DPI, back from the width
        import -window root "$SHOT"
        _left=$(( X + $(pixels 480 "$dpi") )) _width=$(pixels 5415 "$dpi")
        _top1=$(( Y + $(pixels 480 "$dpi") )) _bottom2=$(( Y + H - $(pixels 225 "$dpi") ))
        if [ "$H" -gt "$(pixels 2040 "$dpi")" ]; then
            _split=$(( _top1 + $(widest_gap "$(ink_rows "$SHOT" "$_left" "$_top1" "$_width" $(( _bottom2 - _top1 )))") ))
        else
            _split=$(( Y + $(pixels 855 "$dpi") ))
        fi
        L1="$_left $_top1 $_width $(( _split - _top1 ))"
        L2="$_left $_split $_width $(( _bottom2 - _split ))"
        # shellcheck disable=SC2086 # the box, "X Y WIDTH HEIGHT", split into its numbers
        set -- $L2
        # (The box's bottom-right corner: text may start at its top-left pixel.)
        [ "$(pixel "$SHOT" $(( $1 + $3 - 2 )) $(( $2 + $4 - 2 )))" = "#FFFFFF" ] &&
            [ "$(ink "$SHOT" "$1" "$2" "$3" "$4" '#FFFFFF')" -gt 100 ] && break
        [ "$(date +%s)" -lt "$_deadline" ] || fail "no text in Label2's white box within 10 s"
        sleep 0.1
    done
}

# The middle of the widest run of 0s between 1s in a row string (ink_rows).
widest_gap() {
    echo "$1" | awk '{ best = 0; at = 0; run = 0; seen = 0
        for (i = 1; i <= length($0); i++) {
            if (substr($0, i, 1) == "1") {
                if (seen && run > best) { best = run; at = i - 1 - int(run / 2) }
                seen = 1; run = 0
            } else run++
        }
        print at }'
}

# expect_one_left_edge NAME: the verdict's ink and the attributes' start
# within a pixel of each other.
expect_one_left_edge() {
    # shellcheck disable=SC2086 # the boxes, "X Y WIDTH HEIGHT", split into their numbers
    _edge1=$(first_ink_column "$SHOT" $L1) _edge2=$(first_ink_column "$SHOT" $L2)
    { [ $(( _edge1 - _edge2 )) -le 1 ] && [ $(( _edge2 - _edge1 )) -le 1 ]; } ||
        fail "$1: the verdict's ink starts $_edge1 px in, the attributes' $_edge2 px ($SHOT)"
    echo "$1: ink $_edge1 and $_edge2 px in from the labels' left edge"
}

# expect_size DESKTOP-EM: the window's client area at the layout DPI of that
# em, at 145, 200, or moved left only as far as the 1024 px screen needs.
expect_size() {
    want_dpi=$(( $1 * 8 > 96 ? $1 * 8 : 96 ))
    want_w=$(pixels 6285 "$want_dpi") want_h=$(pixels 2040 "$want_dpi")
    want_x=$(( 1024 - want_w < 145 ? 1024 - want_w : 145 ))
    [ "$W x $H at $X, $Y" = "$want_w x $want_h at $want_x, 200" ] ||
        fail "desktop em $1: window $W x $H at $X, $Y; want $want_w x $want_h at $want_x, 200"
}

# read_whole BOX LENGTH NAME DESKTOP-EM: the label in that box shows its whole
# text at some em, the largest the reader finds it whole at, and that em is
# at least 0.8 of the desktop's. Sets EM.
read_whole() {
    # shellcheck disable=SC2086 # the box, "X Y WIDTH HEIGHT", split into its numbers
    set -- $1 "$2" "$3" "$4"
    EM=$7
    while [ "$EM" -ge 10 ]; do
        [ "$(/usr/bin/python3 "$(dirname "$0")/../tools/read-label.py" "$SHOT" "$1" "$2" "$3" "$4" "$EM" |
            cut -d' ' -f2-)" = "$5 stop" ] && break
        EM=$(( EM - 1 ))
    done
    [ "$EM" -ge 10 ] || fail "$6: not read whole at any em from $7 px down to 10 ($SHOT)"
    [ $(( EM * 10 )) -ge $(( $7 * 8 )) ] || fail "$6: $EM px, less than 0.8 of the desktop's $7 px"
    echo "$6: whole at $EM px (desktop $7 px), $3 x $4 box"
}

# Verdict, its length, the attribute's length, by moment.
readings="2007-02-09 10:00:00|4|68|34
2000-01-01 00:30:00|7|64|39
2007-02-05 14:20:00|1|55|39"

check_desktop() { # NAME, ITS EM IN PIXELS, then the environment for the program
    name=$1 desktop=$2
    shift 2
    echo "$readings" | while IFS='|' read -r moment verdict length1 length2; do
        SHOT="$out/whole-$name-verdict$verdict.png"
        shoot env "$@" sh "$AT_MOMENT" "$moment" "$program"
        if [ -n "${SCREEN_W:-}" ]; then # too narrow for the form: inside the screen
            { [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $(( X + W )) -le "$SCREEN_W" ] &&
                [ $(( Y + H )) -le "$SCREEN_H" ]; } ||
                fail "$name: the window $W x $H at $X, $Y runs off the $SCREEN_W x $SCREEN_H screen"
        else
            expect_size "$desktop"
        fi
        read_whole "$L1" "$length1" "$name, verdict $verdict" "$desktop"
        read_whole "$L2" "$length2" "$name, its attributes" "$desktop"
        expect_one_left_edge "$name, verdict $verdict"
        close_and_check
    done
}

# At 96 DPI: 9 pt is 12 px (Qt's own size: the window as it always was),
# 11 pt 15 px, 16 pt 21 px, 20 pt 27 px (the window reaches the screen's edge).
qt6ct_font() { # POINTS (replaced whole, as qt6ct itself saves it, so a running one rereads it)
    cat >"$work/qt6ct/qt6ct.conf.new" <<CONF
[Fonts]
fixed="DejaVu Sans Mono,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
    mv "$work/qt6ct/qt6ct.conf.new" "$work/qt6ct/qt6ct.conf"
}
for size in 9:12 11:15 16:21 20:27; do
    qt6ct_font "${size%:*}"
    check_desktop "qt6ct-${size%:*}pt" "${size#*:}" QT_QPA_PLATFORMTHEME=qt6ct
done

# Noto Sans CJK JP as the only Japanese font: its ink fills its em, so at
# 12 px two lines 12 px apart would touch; they are set further apart, at a
# smaller size where the box needs it. (Its own font cache, in $work.)
cat >"$work/noto.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><dir>/usr/share/fonts/opentype/noto</dir>
<cachedir>$work/fc-cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE="$work/noto.conf" fc-cache # made once, before any window waits on it
for size in 9:12 16:21; do
    qt6ct_font "${size%:*}"
    check_desktop "noto-only-${size%:*}pt" "${size#*:}" QT_QPA_PLATFORMTHEME=qt6ct FONTCONFIG_FILE="$work/noto.conf"
done

# The desktop's font changed while the window is open: it grows to the new
# size, its top-left kept, and the fortune is whole in it.
qt6ct_font 9
SHOT="$out/whole-font-change.png"
shoot env QT_QPA_PLATFORMTHEME=qt6ct sh "$AT_MOMENT" "2007-02-09 10:00:00" "$program"
expect_size 12
qt6ct_font 16
deadline=$(( $(date +%s) + 10 ))
until [ "$(window_field "$WID" Width)" = 733 ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "font changed while open: still $(window_field "$WID" Width) px wide"
    sleep 0.1
done
snap
expect_size 21
read_whole "$L1" 68 "16 pt while open, verdict 4" 21
read_whole "$L2" 34 "16 pt while open, its attributes" 21
close_and_check

# The context menu's one item whole at the largest text people set (24 pt,
# 32 px), opened by a right click and by Shift+F10, on a 1024 x 768 and a
# 1920 x 1080 screen: "コピー(C)" as wide as the font sets it (not "コピ…C)"),
# then its shortcut.
menu_font_file=$(fc-match -f '%{file}' IPAexGothic)
# The menu windows up, "WIDTHxHEIGHT+X+Y" each.
menus_up() {
    xwininfo -root -children | grep -F '"Tamrivex")' |
        sed -n 's/.*  \([0-9]*x[0-9]*+-\{0,1\}[0-9]*+-\{0,1\}[0-9]*\)  .*/\1/p' | sort
}
# menu_whole NAME EM KEYS...: the keys (xdotool's) open the menu.
menu_whole() {
    _name=$1 _em=$2
    shift 2
    _menus_before=$(menus_up)
    opening_menu xdotool "$@"
    for _ in $(seq 50); do
        _menu=$(menus_up | grep -vxF "$_menus_before" | head -n 1)
        [ -n "$_menu" ] && break
        sleep 0.1
    done
    case $_menu in *x*+*+*) ;; *) fail "$_name: no menu to be seen" ;; esac
    _shot="$out/menu-$(echo "$_name" | tr ' ,+' ---).png"
    import -window root "$_shot"
    xdotool key Escape
    _w=${_menu%%x*} _rest=${_menu#*x}
    _h=${_rest%%+*} _at=${_rest#*+}
    read -r _runs _first <<READ
$(/usr/bin/python3 "$(dirname "$0")/../tools/read-menu.py" "$_shot" $(( ${_at%+*} + 2 )) $(( ${_at#*+} + 2 )) \
        $(( _w - 4 )) $(( _h - 4 )) "$_em")
READ
    _whole=$(convert -font "$menu_font_file" -pointsize "$_em" label:'コピー(C)' -trim +repage -format %w info:)
    { [ "$_runs" = 2 ] && [ $(( _first - _whole )) -le $(( _em / 8 )) ] &&
        [ $(( _whole - _first )) -le $(( _em / 8 )) ]; } ||
        fail "$_name: the item reads $_runs runs of ink, the first $_first px wide; \"コピー(C)\" is $_whole px ($_shot)"
    echo "$_name: the item whole, $_first px (\"コピー(C)\" $_whole px), in a menu $_menu"
}
menus_at_24pt() { # SCREEN
    qt6ct_font 24
    shoot env QT_QPA_PLATFORMTHEME=qt6ct sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program"
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
    menu_whole "$1, 24 pt, right click" 32 mousemove $(( X + 60 )) $(( Y + 60 )) click 3
    menu_whole "$1, 24 pt, Shift+F10" 32 key shift+F10
    close_and_check
}
menus_at_24pt "1024 x 768"

rm -rf "$work/qt6ct"
cat >"$work/kdeglobals" <<CONF
[General]
font=DejaVu Sans,10,-1,5,50,0,0,0,0,0
CONF
check_desktop kdeglobals-10pt 13 XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true

stop_x
XVFB_SCREEN=1920x1080x24 start_xvfb
mkdir -p "$work/qt6ct"
menus_at_24pt "1920 x 1080"

# Screens too narrow for the form at the user's size: 24 pt (32 px) on
# 800 x 600, and twice the scale (Xft.dpi 192: 9 pt is 24 px) on 1024 x 768.
# The window as wide as the screen lets it be, its labels taller, and the
# text still at 0.8 of the user's size at least, whole. (KDE's settings, for
# a window colour other than Label2's white: where the boxes lie is read
# off the pixels.)
kde_font() { # POINTS
    cat >"$work/kdeglobals" <<CONF
[General]
font=DejaVu Sans,$1,-1,5,50,0,0,0,0,0
[Colors:Button]
BackgroundNormal=224,224,224
ForegroundNormal=0,0,0
[Colors:Selection]
BackgroundNormal=48,140,198
ForegroundNormal=255,255,255
[Colors:Tooltip]
BackgroundNormal=255,255,220
ForegroundNormal=0,0,0
[Colors:View]
BackgroundNormal=255,255,255
ForegroundNormal=0,0,0
[Colors:Window]
BackgroundNormal=224,224,224
ForegroundNormal=0,0,0
CONF
}
kde="XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true"
stop_x
XVFB_SCREEN=800x600x24 start_xvfb
SCREEN_W=800 SCREEN_H=600
kde_font 24
# shellcheck disable=SC2086 # the environment, split into its settings
check_desktop small-800x600-24pt 32 $kde
stop_x
XVFB_SCREEN=1024x768x24 start_xvfb
SCREEN_W=1024 SCREEN_H=768
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192')"
kde_font 9
# shellcheck disable=SC2086 # the environment, split into its settings
check_desktop xft-dpi-192-1024x768 24 $kde
