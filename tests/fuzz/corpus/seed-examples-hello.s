$ Greets the user and counts the words of the current line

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

public proc Main()
  string line[255]

  Message(Greeting)
  line = GetText(1, 255)
  Message("The line has ", CountWords(line), " words")
end
