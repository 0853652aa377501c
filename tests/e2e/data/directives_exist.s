#ifexist "folder"
#message "a folder counts"
#endif
#ifnexist "folder"
#message "no file called folder"
#endif
#ifexist "directives_exist.s"
#message "the source exists"
#endif
