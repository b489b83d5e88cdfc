# shellcheck shell=sh
# Shared by the start-up benchmarks, inside dbus-run-session: the AT-SPI bus
# as a desktop session's autostart starts it. Whatever the session started
# (the launcher, the accessibility bus, the registry daemon it activates) is
# ended when the script exits, before dbus-run-session ends the bus.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
    launcher=$!
    trap end_session EXIT
    trap 'exit 130' INT TERM HUP
    for _ in $(seq 100); do
        xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: && break
        sleep 0.05
    done
    xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: || fail "the AT-SPI bus did not start"
}

# shellcheck disable=SC2317 # called from the trap
end_session() {
    kill_tree "$launcher"
    for _daemon in $(pgrep -P "$PPID"); do
        [ "$_daemon" = $$ ] && continue
        for _started in $(pgrep -P "$_daemon"); do kill_tree "$_started"; done
    done
}
