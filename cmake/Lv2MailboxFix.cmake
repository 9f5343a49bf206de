# Run with cmake -P after JUCE's LV2 helper has written the bundle's dsp.ttl (TTL=<path>).
# JUCE always writes the maintainer's mailbox, and with no company e-mail that is "<>": a
# relative IRI that every host resolves to the dsp.ttl file itself and shows as a mail link.
# The product publishes no address, so the mailbox line goes.
if(NOT TTL OR NOT EXISTS "${TTL}")
    message(FATAL_ERROR "Lv2MailboxFix: no dsp.ttl at '${TTL}'")
endif()
file(READ "${TTL}" text)
string(REGEX REPLACE "[ \t]*foaf:mbox <> ;\n" "" fixed "${text}")
if(NOT fixed STREQUAL text)
    file(WRITE "${TTL}" "${fixed}")
endif()
