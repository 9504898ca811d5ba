# The Debian package "oberin-dsp", made from an installed build with `cpack` in the build folder
# (scripts/package.sh builds one from scratch). Its run-time dependencies are computed from the
# programs by dpkg-shlibdeps; installing it reloads the udev rules.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME oberin-dsp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Oberin")
set(CPACK_PACKAGE_CONTACT ${OBERIN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tuner for the KX470 car-audio DSP over USB")
# The extended description in lines a terminal shows whole (under 80 columns).
set(CPACK_PACKAGE_DESCRIPTION "Oberin DSP tunes the KX470 car-audio signal processor from a PC over
USB: the 31-band EQ, crossovers, level, delay, phase and mute of each output,
input routing, stored scenes, room calibration and firmware upgrades. The
package holds the desktop application oberin-dsp, the command-line tool
oberin-dspctl and the udev rule that lets the user at the seat reach the unit
without root. Both programs also run against a built-in simulated unit
(--simulate).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed programs carry no debugging sections, and with them no paths of the build machine.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Wayland sessions without it run the tuner through XWayland; the Chinese texts need a CJK font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-wqy-microhei | fonts-noto-cjk")
# Only an installation needs udev told: it notices a removed rule by itself, and what the rule
# gave a plugged-in unit stays until it is unplugged either way. Without a postrm, `dpkg -r`
# leaves no trace of the package, not even its record.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
