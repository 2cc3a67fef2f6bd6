# Sourced: the Wine settings shared by every script of the project.
# A prefix of our own keeps the user's ~/.wine untouched; no Mono or Gecko
# installer prompts, no debug chatter.
#
# A person's programs run in VORBEL_WINEPREFIX (by default
# ~/.cache/vorbel/wineprefix). The tests (VORBEL_WINE_TESTS=1, set by CTest)
# run in a prefix of their own beside it, the same path ending in "-tests",
# whose windows Wine does not hand to a window manager (see
# vorbel_wine_prefix), so that the person's prefix keeps its usual windows.
if [ -n "${VORBEL_WINE_TESTS:-}" ]; then
    export WINEPREFIX="${VORBEL_WINEPREFIX:-$HOME/.cache/vorbel/wineprefix}-tests"
else
    export WINEPREFIX="${VORBEL_WINEPREFIX:-$HOME/.cache/vorbel/wineprefix}"
fi
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Creates the prefix once; later calls return at once.
vorbel_wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$(dirname "$WINEPREFIX")"
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w || true
    fi
    # Wine's menu and caption font has no Chinese letters; link it to a
    # Chinese font (Debian's fonts-wqy-microhei) so menus read right.
    if [ ! -f "$WINEPREFIX/.vorbel-fontlink" ]; then
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 &&
            touch "$WINEPREFIX/.vorbel-fontlink"
        wineserver -w || true
    fi
    # The tests' prefix: no window manager runs on the tests' virtual
    # display, and Wine waits about two seconds at every hide of a managed
    # top-level window for one to answer. Unmanaged, a hide takes under a
    # millisecond and Wine itself gives the X focus to the window it
    # activates and keeps the stacking order.
    if [ -n "${VORBEL_WINE_TESTS:-}" ] && [ ! -f "$WINEPREFIX/.vorbel-unmanaged" ]; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 &&
            touch "$WINEPREFIX/.vorbel-unmanaged"
        wineserver -w || true
    fi
}
