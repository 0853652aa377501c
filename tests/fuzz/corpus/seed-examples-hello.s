$ Greets the user and counts the words of the current line, from keys and a menu

string Greeting[] = "Hello from OML"

integer proc CountWords(string text)
  integer count = 0
  integer i
  integer in_word = False

  for i = 1 to length(text)
    if text[i] == " "
      in_word = False
    elseif not in_word
      in_word = True
      count = count + 1
    endif
  endfor
  return (count)
end

proc ShowWordCount()
  string line[255]

  line = GetText(1, 255)
  Message("The line has ", CountWords(line), " words")
end

public proc Main()
  Message(Greeting)
end

// Keys: F2 greets, Ctrl K followed by Ctrl W counts the words.
<F2>             Main()
<Ctrl K><Ctrl W> ShowWordCount()

// More keys, switched on when the macro is loaded.
keydef QuickKeys
<Alt g>          Main()
<Alt w>          ShowWordCount()
end

proc WhenLoaded()
  Enable(QuickKeys)
end

// The menu shows each command with the key that runs it.
menu Words()
  title = "Words"
  "&Greet", Main()
  "Count &words", ShowWordCount()
end

menubar MainMenu()
  "&Words", Words()
end
