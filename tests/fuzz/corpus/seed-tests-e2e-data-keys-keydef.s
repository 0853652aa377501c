constant MyKey = 0x1071
keydef PromptKeys
<Escape> AddLine()
<MyKey> DelLine()
end PromptKeys
<0x1070> BegLine()
<HelpLine> "Press a key"
<F3><HelpLine> "Second"
