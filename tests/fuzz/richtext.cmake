# The rich-text editor's readers of outside bytes: RTF files and the
# editor's own document stream (files, the clipboard, stored bodies).
if(TARGET tarnwick_editor_richtext)
    target_compile_options(tarnwick_editor_richtext PRIVATE -fsanitize=fuzzer-no-link
        ${TARNWICK_FUZZ_FLAGS})
    tarnwick_fuzz(rtf tarnwick_editor_richtext Qt6::Widgets)
    tarnwick_fuzz(native tarnwick_editor_richtext Qt6::Widgets)
endif()

# The article import of text and HTML files: the rich-text editor's import
# and the HTML editor's content converter.
if(TARGET tarnwick_editor_richtext AND TARGET fenwyr_core)
    tarnwick_fuzz(text_import tarnwick_editor_richtext fenwyr_core Qt6::Widgets)
endif()
