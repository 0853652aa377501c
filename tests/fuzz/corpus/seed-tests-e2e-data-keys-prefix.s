proc Go()
end

<Ctrl K><Ctrl B> AddLine()
<Ctrl K><x> Go()
<F1> Go()
<Alt a> AddLine()
        DelLine()
<F1> AddLine()
<F1> Go()
<Ctrl K> AddLine()
<F2>
